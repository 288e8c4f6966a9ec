update reklamacie set typ=1;
