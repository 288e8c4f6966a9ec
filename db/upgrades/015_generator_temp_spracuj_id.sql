create generator temp_spracuj_id;
