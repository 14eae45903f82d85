// The daemon's database procedures 20 to 27 (zyr_rpc_db_servers_6_svc and
// the others are declared in the generated protocol header): the data
// sources of the server host, connections held for clients, the schemas,
// tables and columns of the catalog, the product's name and version, and
// the number of database partitions that hold a table.
//
// Every procedure needs a connection that has logged in (7 otherwise). A
// database connection is opened under the caller's identity, so a connect
// without a password is the caller's own implicit connection, and is kept
// in a table of the daemon with its owner's uid: the pair a client gets
// back is a tagged index of that table and a random token, never a handle
// of the call-level interface, and it is served only to connections
// logged in as the owner. A pair that is forged, stale or another user's
// answers 8 with the invalid-handle text. Connections stay open until
// their client disconnects them or the daemon ends.
#ifndef ZYR_SERVER_ZYRDBPROCS_H
#define ZYR_SERVER_ZYRDBPROCS_H

// Database connections held at once at most (each holds descriptors).
void zyrLimitDatabaseConnections(int connections);

// Closes every database connection the daemon holds; run when it ends.
void zyrCloseAllDatabases();

#endif
