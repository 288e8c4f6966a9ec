CREATE FUNCTION HISTORIA_POCITAC RETURNS VARCHAR(50) CHARACTER SET WIN1250
AS
BEGIN
  /* The program names its workstation after connecting; any other client
     is known by its host, its address, or at least its user. */
  RETURN LEFT(COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'COMPUTER_NAME'),
                       RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST'),
                       RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS'),
                       CURRENT_USER), 50);
END
