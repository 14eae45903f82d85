#!/bin/sh
# A stand-in launcher that never ends by itself, as a job hung in its
# teardown looks to the check that started it.
exec tail -f /dev/null
