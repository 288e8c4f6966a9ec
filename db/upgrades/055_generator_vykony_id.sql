create generator vykony_id;
