#!/usr/bin/env bash
# Compares Quarnvale.dll's export table with the decorated names that clang,
# compiling for i686-pc-windows-msvc, gives the host's declaration of
# CreatTool, and reads each exported name back with llvm-undname.
#   check-export-names.sh DLL CLANG LLVM_NM LLVM_UNDNAME OBJDUMP DECLARATIONS WORKDIR
set -euo pipefail
dll=$1 clang=$2 nm=$3 undname=$4 objdump=$5 declarations=$6 work=$7
mkdir -p "$work"

"$clang" --target=i686-pc-windows-msvc -std=c++17 -fno-rtti -fno-exceptions -c "$declarations" -o "$work/declarations.obj"
"$nm" --defined-only -j "$work/declarations.obj" | grep '^?' | sort > "$work/host-names.txt"

"$objdump" -p "$dll" > "$work/objdump.txt"
sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' "$work/objdump.txt" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort > "$work/dll-names.txt"
functions=$(sed -n 's/^[[:space:]]*Export Address Table[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' "$work/objdump.txt" | head -n1)

status=0
if ! diff -u "$work/host-names.txt" "$work/dll-names.txt"; then
  echo "the DLL's export names differ from the host compiler's names (- host, + DLL)"
  status=1
fi
if [ "$((16#${functions:-0}))" != 3 ]; then
  echo "the DLL's export address table has ${functions:-no} entries, not 3"
  status=1
fi

# What each name means, as llvm-undname reads it.
cstring='class ATL::CStringT<char, class StrTraitMFC_DLL<char, class ATL::ChTraitsCRT<char>>> &'
cat > "$work/expected-signatures.txt" <<SIGNATURES
protected: __thiscall CreatTool::CreatTool(void)
protected: __thiscall CreatTool::~CreatTool(void)
public: static bool __cdecl CreatTool::Creat($cstring, $cstring, $cstring, class CWnd *)
SIGNATURES
"$undname" < "$work/dll-names.txt" | grep -v '^?' | grep -v '^$' | sort > "$work/dll-signatures.txt"
sort -o "$work/expected-signatures.txt" "$work/expected-signatures.txt"
if ! diff -u "$work/expected-signatures.txt" "$work/dll-signatures.txt"; then
  echo "the exported names do not read back as the expected signatures (- expected, + DLL)"
  status=1
fi
[ "$status" = 0 ] && echo "exports: $(tr '\n' ' ' < "$work/dll-names.txt")"
exit "$status"
