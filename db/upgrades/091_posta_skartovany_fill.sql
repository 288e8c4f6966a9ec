update posta set skartovany=0;
