-- Catalog views of the schema SYSCAT, read by the Ferron releases of the
-- workstation edition: tables, table spaces, node groups, columns, data
-- types and indexes.

CREATE SCHEMA syscat;
GRANT USAGE ON SCHEMA syscat TO PUBLIC;

CREATE VIEW syscat.tables AS
SELECT t.name AS tabname, t.creator AS tabschema, t.type, t.tbspace
FROM zyrvantra.tables t;

CREATE VIEW syscat.tablespaces AS
SELECT ts.tbspace, ts.ngname FROM zyrvantra.tablespaces ts;

CREATE VIEW syscat.nodegroupdef AS
SELECT 'ZYRNG'::varchar(128) AS ngname, n.nodenum, n.in_use
FROM zyrvantra.nodes n;

CREATE VIEW syscat.columns AS
SELECT c.colname,
       c.tbname AS tabname,
       c.creator AS tabschema,
       c.colno,
       (CASE WHEN c.is_domain THEN c.dom_name ELSE c.cat_type END)::varchar(128) AS typename,
       (CASE WHEN c.is_domain THEN c.dom_schema ELSE 'SYSKOV' END)::varchar(128) AS typeschema,
       c.len AS length,
       c.scale,
       c.nulls,
       (CASE WHEN c.is_char THEN 819 ELSE 0 END)::smallint AS codepage,
       c.partkeyseq
FROM zyrvantra.columns c;

-- One built-in row per type name (the fixed names and any name of a type
-- unknown to the system that a column uses), one distinct-type row per domain.
CREATE VIEW syscat.datatypes AS
SELECT 'SYSKOV'::varchar(128) AS typeschema, b.typename::varchar(128) AS typename,
       'S'::char(1) AS metatype, NULL::varchar(128) AS sourcename,
       0 AS length, 0::smallint AS scale
FROM (SELECT unnest(ARRAY['SMALLINT', 'INTEGER', 'BIGINT', 'REAL', 'DOUBLE', 'DECIMAL',
                          'CHARACTER', 'VARCHAR', 'LONG VARCHAR', 'DATE', 'TIME', 'TIMESTAMP'])
      UNION
      SELECT DISTINCT c.cat_type FROM zyrvantra.columns c WHERE NOT c.known AND NOT c.is_domain
      UNION
      SELECT DISTINCT d.cat_type FROM zyrvantra.domains d) AS b(typename)
UNION ALL
SELECT d.schema, d.name, 'T'::char(1), d.cat_type::varchar(128), d.len, d.scale
FROM zyrvantra.domains d;

CREATE VIEW syscat.indexes AS
SELECT i.name AS indname,
       i.creator AS indschema,
       i.tbname AS tabname,
       i.tbcreator AS tabschema,
       i.colcount,
       i.uniquerule,
       i.colnames,
       (CASE WHEN i.is_unique AND i.colcount > i.nkeys THEN i.nkeys ELSE -1 END)::smallint
           AS unique_colcount,
       (CASE WHEN i.is_clustered THEN 'CLUS' ELSE 'REG' END)::char(4) AS indextype,
       (100 - i.fillfactor)::smallint AS pctfree,
       0::smallint AS minpctused,
       'Y'::char(1) AS reverse_scans
FROM zyrvantra.indexes i;

GRANT SELECT ON ALL TABLES IN SCHEMA syscat TO PUBLIC;
