-- Fixture of the catalog corpus: one column per type the catalog maps, a
-- domain over DECIMAL(9, 2), a boolean column, a unique index with an
-- included column, primary keys, a view, and names with quotes.
SET client_min_messages = warning;
DROP SCHEMA IF EXISTS "ZYRCAT" CASCADE;
DROP SCHEMA IF EXISTS "O'B" CASCADE;
CREATE SCHEMA "ZYRCAT" AUTHORIZATION "ZYRTEST";
CREATE SCHEMA "O'B" AUTHORIZATION "ZYRTEST";
SET ROLE "ZYRTEST";
CREATE DOMAIN "ZYRCAT"."MONEY" AS DECIMAL(9, 2);
CREATE TABLE "ZYRCAT"."FX" (
    "S"  SMALLINT NOT NULL PRIMARY KEY,
    "I"  INTEGER,
    "BI" BIGINT,
    "R"  REAL,
    "D"  DOUBLE PRECISION,
    "N"  NUMERIC,
    "DC" DECIMAL(10, 2),
    "C"  CHARACTER(5),
    "V"  VARCHAR(20) NOT NULL,
    "TX" TEXT,
    "VV" VARCHAR,
    "DT" DATE,
    "TM" TIME,
    "TS" TIMESTAMP,
    "M"  "ZYRCAT"."MONEY",
    "B"  BOOLEAN
);
CREATE UNIQUE INDEX "FXU" ON "ZYRCAT"."FX" ("I" ASC, "BI" DESC) INCLUDE ("C");
CREATE VIEW "ZYRCAT"."FXV" AS SELECT "S", "V" FROM "ZYRCAT"."FX";
CREATE TABLE "O'B"."A""B" ("K" INTEGER NOT NULL PRIMARY KEY, "T" VARCHAR(8));
RESET ROLE;
