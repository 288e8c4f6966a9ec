update reklamacie set predmet=typ;
