#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source and script file says its licence in its first lines.
set -eu
cd "$1"
missing=$(find . \( -path ./.git -o -path './build*' -o -path ./demo -o -path ./fuzz/corpus \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' \
  -o -name CMakeLists.txt -o -name Makefile -o -path ./.ci/run -o -path ./packaging/zestory-launch \) -print |
  while read -r f; do head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"; done)
if [ -n "$missing" ]; then echo "without an SPDX-License-Identifier line:"; echo "$missing"; exit 1; fi
[ -f LICENSE ] && grep -q '^MIT License' LICENSE || { echo "no MIT LICENSE file"; exit 1; }
echo "every source and script file is marked MIT"
