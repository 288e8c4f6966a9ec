update reklamacie set vratene_zakaznikovi=0;
