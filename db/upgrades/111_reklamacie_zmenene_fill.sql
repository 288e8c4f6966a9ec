update reklamacie set zmenene=current_timestamp;
