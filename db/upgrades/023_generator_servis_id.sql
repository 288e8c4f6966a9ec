create generator servis_id;
