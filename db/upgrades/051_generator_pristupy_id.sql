create generator pristupy_id;
