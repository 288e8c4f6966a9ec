create generator posta_znacky_id;
