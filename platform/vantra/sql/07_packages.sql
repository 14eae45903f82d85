-- The package registry of the embedded-SQL runtime.
--
-- A package is known to the database once its bind file has been bound: the
-- row holds the consistency token the program was built with. Everyone reads
-- the registry; only the bind function below writes it. The bind file holds no
-- SQL, so a row grants nothing beyond the dynamic statements that a program
-- runs under its user's own rights.
CREATE TABLE zyrvantra.packages (
    creator   text        NOT NULL,
    name      text        NOT NULL,
    token     text        NOT NULL,
    grantee   text        NOT NULL,
    bind_time timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (creator, name)
);
GRANT SELECT ON zyrvantra.packages TO PUBLIC;

-- Writes or replaces the row of a package; two binds at once both succeed.
CREATE FUNCTION zyrvantra.bind_package(pcreator text, pname text, ptoken text, pgrantee text)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF coalesce(pcreator, '') = '' OR coalesce(pname, '') = '' OR coalesce(ptoken, '') = '' THEN
        RAISE EXCEPTION 'bind file names no creator, package or token' USING ERRCODE = '22023';
    END IF;
    INSERT INTO zyrvantra.packages (creator, name, token, grantee, bind_time)
    VALUES (pcreator, pname, ptoken, coalesce(pgrantee, ''), now())
    ON CONFLICT (creator, name) DO UPDATE
        SET token = EXCLUDED.token, grantee = EXCLUDED.grantee, bind_time = EXCLUDED.bind_time;
END
$$;
GRANT EXECUTE ON FUNCTION zyrvantra.bind_package(text, text, text, text) TO PUBLIC;

-- The token a package was bound with, NULL when it is not bound.
CREATE FUNCTION zyrvantra.package_token(pcreator text, pname text) RETURNS text
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT p.token FROM zyrvantra.packages p WHERE p.creator = pcreator AND p.name = pname
$$;
