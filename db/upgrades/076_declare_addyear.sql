declare external function addYear
timestamp, int
returns timestamp
entry_point 'addYear' module_name 'fbudf';
