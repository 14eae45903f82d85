#!/bin/sh
# The similarity library exports its four names unmangled and depends on no
# library of this project.
lib=$1
status=0
for name in createGaussIntegralTable gaussIntegralTable calcSimIntFast calcSimilarity; do
    if ! nm -D --defined-only "$lib" | awk '{print $3}' | grep -qx "$name"; then
        echo "missing export: $name"
        status=1
    fi
done
if ldd "$lib" | grep -q 'libzyr'; then
    echo "links a library of this project:"
    ldd "$lib"
    status=1
fi
exit $status
