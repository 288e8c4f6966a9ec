create generator posta_id;
