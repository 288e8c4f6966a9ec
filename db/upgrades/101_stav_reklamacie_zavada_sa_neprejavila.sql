insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),4,'závada sa neprejavila','stav_reklamacie',4);
