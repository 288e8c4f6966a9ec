insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),6,'dobropis','stav_reklamacie',6);
