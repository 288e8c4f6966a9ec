create index idx_temp_spracuj_conn_id on temp_spracuj(connection_id);
