create generator nastavenia_id;
