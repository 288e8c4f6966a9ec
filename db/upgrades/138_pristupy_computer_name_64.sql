alter table pristupy alter computer_name type vch_064;
