#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as .clang-format says,
# and names each such file. Generated tables are left as their generators
# write them.
#   tools/check_format.sh            every tracked .cpp and .h file
#   tools/check_format.sh FILE...    just those
# To format a file: clang-format -i FILE (the generated cosine table is left out)
set -euo pipefail
cd "$(dirname "$0")/.."

generated='^src/geometry/cosine_table\.cpp$'
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$generated")
fi

unformatted=0
for file in "${files[@]}"; do
  if ! clang-format --style="file:$PWD/.clang-format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -gt 0 ]; then
  echo "check_format: $unformatted of ${#files[@]} files need clang-format -i"
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
