#!/bin/sh
# SPDX-License-Identifier: MIT
# The program as built carries the hardening of every build: position-independent, read-only
# relocations bound at start, stack protection, and fortified library calls when optimised without
# AddressSanitizer.
set -eu
program=$1
fortified=$2  # ON or OFF
fail() { echo "$program: $1"; exit 1; }
readelf -h "$program" | grep -q 'Type: *DYN' || fail "not a position-independent executable"
readelf -d "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "relocations are not bound at start (-z now)"
readelf -lW "$program" | grep -q GNU_RELRO || fail "no read-only relocations (-z relro)"
readelf --dyn-syms -W "$program" | grep -q '__stack_chk_fail' || fail "no stack protector"
if [ "$fortified" = ON ]; then
  readelf --dyn-syms -W "$program" | grep -q '_chk@' || fail "no fortified library calls"
fi
echo "$program: hardened"
