insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),2,'vymenené','stav_reklamacie',2);
