insert into ponuky (jedin,cislo,text,zaradenie,poradie)
values (gen_id(ponuky_id,1),3,'predzáručná','typ_opravy',3);
