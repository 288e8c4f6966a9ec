update servis set zmenene=current_timestamp;
