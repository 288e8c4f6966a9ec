insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),5,'v servise','stav_reklamacie',5);
