create generator posta_vyradenie_id;
