#!/usr/bin/env bash
# Makes what a Windows user downloads, in build/package-windows: the portable zip, whose folder
# holds both programs and exactly the DLLs and plugins they need, and the NSIS installer of the
# same folder. Every DLL that a shipped file imports must be in the folder or be part of Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
scripts/windows-deps.sh
qt=$(scripts/windows-qt-locked.sh)

version=$(sed -n 's/^project(TovrinSkinBuilder VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="tovrin-skin-builder-$version-windows-x64"
out=build/package-windows
folder="$out/$name"

cmake --preset windows -DTOVRIN_QT_PREFIX="$qt" >/dev/null
cmake --build --preset windows
rm -rf "$out"
mkdir -p "$out"
cmake --install build/windows --prefix "$folder" --strip >/dev/null
# Qt's DLLs and the compiler's runtime too: their symbols are only for debuggers.
find "$folder" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# The DLLs that come with Windows itself (and Wine), which the folder must not carry.
windows_dlls='^(advapi32|authz|comctl32|comdlg32|crypt32|d3d9|d3d11|d3d12|dcomp|dwmapi|dwrite|dxgi|d2d1|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|setupapi|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|mpr|dnsapi|iphlpapi|bcrypt|ntdll|shcore|winspool|wininet|hid|opengl32|glu32|powrprof|cfgmgr32|api-ms-win-.*)\.dll$'
missing=0
while IFS= read -r -d '' file; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
    if ! echo "$lower" | grep -Eq "$windows_dlls" && [ -z "$(find "$folder" -maxdepth 1 -iname "$dll")" ]; then
      echo "${file#"$folder"/} imports $dll, which is neither shipped nor part of Windows" >&2
      missing=1
    fi
  done
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ "$missing" -eq 0 ]

(cd "$out" && rm -f "$name.zip" && zip -qr -9 "$name.zip" "$name")
# What the installer checks is not in use before it replaces an earlier installation, and what the
# uninstaller removes: the shipped files (each given to the macro ACTION), then their folders,
# deepest first, each only if it is empty by then.
file_list="$out/shipped-files.nsh"
(
  cd "$folder"
  echo '!macro SHIPPED_FILES ACTION'
  find . -type f | sed 's|^\./||' | sort | sed 's|/|\\|g; s|\$|$$|g; s|.*|  !insertmacro ${ACTION} "$INSTDIR\\&"|'
  echo '!macroend'
  echo '!macro SHIPPED_FOLDERS'
  find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | sed 's|/|\\|g; s|\$|$$|g; s|.*|  RMDir "$INSTDIR\\&"|'
  echo '!macroend'
) >"$file_list"
makensis -V2 -DFILE_LIST="$PWD/$file_list" -DFOLDER="$PWD/$folder" -DVERSION="$version" -DICON="$PWD/desktop/windows/tovrin-skin-builder.ico" \
  -DOUTPUT="$PWD/$out/$name-setup.exe" desktop/windows/installer.nsi
ls -l "$out/$name.zip" "$out/$name-setup.exe"
