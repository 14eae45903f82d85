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
# The case of the null keys also belongs to the stand-in's hold tests.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kernel_pdb_null_keys_labels.cmake
    "foreach(t IN LISTS kernel_pdb_orvan_test_TESTS)\n"
    "    if(t MATCHES \"^PDbOrvanNullKeys\\\\.\")\n"
    "        set_tests_properties(\"\${t}\" PROPERTIES LABELS \"pdb-releases;db;vantra-hold\")\n"
    "    endif()\n"
    "endforeach()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_BINARY_DIR}/kernel_pdb_null_keys_labels.cmake)

# The kernel's database cursors on the stand-in (label kernel-db).
zyr_add_unit_test(kernel_db_input_test
    SOURCES ${pdb_db_dir}/kernel_db_input_test.cpp
    LIBS zyrkern vantratestdb
    LABELS kernel-db db
    FIXTURES vantra_db)
zyr_add_test(kernel_db_mpi_input
    COMMAND bash ${pdb_db_dir}/kernel_db_mpi.sh ${MPIEXEC_EXECUTABLE}
        $<TARGET_FILE:zyrk_cat> $<TARGET_FILE:zyrk_catp> ${CMAKE_CURRENT_BINARY_DIR}/kernel_db_mpi
    LABELS kernel-db mpi db
    FIXTURES vantra_db)
set_tests_properties(kernel_db_mpi_input PROPERTIES RESOURCE_LOCK vantra_nodes PROCESSORS 2)
zyr_add_unit_test(kernel_db_output_cursor_test
    SOURCES ${pdb_db_dir}/kernel_db_output_test.cpp
    LIBS zyrkern vantratestdb
    LABELS kernel-db db
    FIXTURES vantra_db)
zyr_add_unit_test(kernel_db_columns_test
    SOURCES ${pdb_db_dir}/kernel_db_columns_test.cpp
    LIBS zyrkern
    LABELS kernel-db)
zyr_add_benchmark(kernel_db_bench
    SOURCES ${pdb_db_dir}/kernel_db_bench.cpp
    LIBS zyrkern vantratestdb)
