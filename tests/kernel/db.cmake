# The database managers on the Vantra stand-in (labels pdb-managers and db):
# statements and units of work, and the catalog reads with the node layout,
# which they read and change (lock vantra_nodes).
set(pdb_db_dir ${CMAKE_CURRENT_SOURCE_DIR}/db)
zyr_add_unit_test(kernel_pdb_exec_test
    SOURCES ${pdb_db_dir}/pdb_exec_test.cpp
    LIBS zyrkern vantratestdb
    LABELS pdb-managers db
    FIXTURES vantra_db)
zyr_add_unit_test(kernel_pdb_catalog_test
    SOURCES ${pdb_db_dir}/pdb_catalog_test.cpp
    LIBS zyrkern vantratestdb
    LABELS pdb-managers db
    FIXTURES vantra_db
    LOCKS vantra_nodes)
zyr_add_unit_test(kernel_pdb_output_test
    SOURCES ${pdb_db_dir}/pdb_output_test.cpp
    LIBS zyrkern vantratestdb
    LABELS pdb-releases db
    FIXTURES vantra_db
    LOCKS vantra_nodes)
zyr_add_unit_test(kernel_pdb_orvan_test
    SOURCES ${pdb_db_dir}/pdb_orvan_test.cpp
    LIBS zyrkern vantratestdb
    LABELS pdb-releases db
    FIXTURES vantra_db
    LOCKS vantra_stogroups)
