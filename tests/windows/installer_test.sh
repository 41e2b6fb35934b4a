#!/usr/bin/env bash
# The installer in a bare Wine prefix on Xvfb: /S installs for this user alone, with a Start-menu
# entry and "Open with" for .bmp files that leaves their default program alone; the installed
# editor opens a skin (its window is left in PICTURE); the uninstaller takes all of it away but
# what the user put in the folder, but neither it nor the installer touches an installation whose
# editor runs; the folder it leaves takes the program again; a folder of the user's that holds
# other files is refused.
# Usage: installer_test.sh SETUP_EXE LINUX_TOOL PICTURE
set -euo pipefail
setup=$(realpath "$1") tool=$2 picture=$3
source "$(dirname "$0")/shipped_folder.sh"
source "$(dirname "$0")/../e2e/x_session.sh"
work=$(mktemp -d)
failure_picture="${picture%.png}-failure.png"
trap end_wine_session EXIT
start_x "$work" 1024x768
make_bare_prefix "$work"

wine "$setup" /S
user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$user_folder/AppData/Local/Programs/Tovrin Skin Builder"
for file in tovrin-skin-builder.exe tovrin-skin.exe tovrin-artwork-reader.exe uninstall.exe platforms/qwindows.dll; do
  [ -f "$installed/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -f "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tovrin Skin Builder.lnk" ] ||
  { echo "no Start-menu entry" >&2; exit 1; }
wine reg query 'HKCU\Software\Classes\.bmp\OpenWithProgids' | grep -q TovrinSkinBuilder.Skin ||
  { echo "not in Open with for .bmp" >&2; exit 1; }
if wine reg query 'HKCU\Software\Classes\.bmp' /ve 2>/dev/null | grep -qi tovrin; then
  echo "the installer took the default program for .bmp" >&2
  exit 1
fi
wine reg query 'HKCU\Software\Classes\TovrinSkinBuilder.Skin\shell\open\command' /ve | grep -q 'tovrin-skin-builder.exe" "%1"' ||
  { echo "Open with has no command" >&2; exit 1; }
wine reg query 'HKCU\Software\Classes\.png\OpenWithProgids' | grep -q TovrinSkinBuilder.Source ||
  { echo "not in Open with for .png skin sources" >&2; exit 1; }
wine reg query 'HKCU\Software\Classes\TovrinSkinBuilder.Source\shell\open\command' /ve | grep -q 'tovrin-skin-builder.exe" "%1"' ||
  { echo "Open with for .png has no command" >&2; exit 1; }
# The size Settings > Apps shows, in KiB: more than the editor alone.
size=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TovrinSkinBuilder' /v EstimatedSize |
  tr -d '\r' | awk '/EstimatedSize/ {print $3}')
[ -n "$size" ] && [ $((size)) -gt 1000 ] || { echo "no EstimatedSize: '$size'" >&2; exit 1; }

convert -size 32x32 xc:'#2040c0' -fill '#ffc020' -draw 'circle 16,16 16,6' "BMP3:$work/icon.bmp"
"$tool" compose "$work/skin.bmp" "$work/icon.bmp" "$work/icon.bmp" "$work/icon.bmp" 2>/dev/null
wine "$installed/tovrin-skin-builder.exe" "Z:$work/skin.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^skin\.bmp ' || wait_for_window '^skin\.bmp ')
wait_until_still "$main"
import -window root -crop 616x282+203+265 +repage "$picture"

# While the editor runs, its files are in use: neither the installer nor the uninstaller touches
# the installation, and each fails. The uninstaller's status is its own only with _?=, which takes
# the rest of the command line, unquoted, as the folder: a batch file keeps Wine from quoting it.
windows_installed="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Tovrin Skin Builder"
printf '@"%s\\uninstall.exe" /S _?=%s\r\n' "$windows_installed" "$windows_installed" >"$work/uninstall.bat"
install_silently() { wine "$setup" /S; }
uninstall_in_place() { wine cmd /c "Z:$work/uninstall.bat"; }
installation() {
  find "$installed" -printf '%P %s %T@ %C@\n' | sort
  ls "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TovrinSkinBuilder' 2>&1
}
before=$(installation)
for step in install_silently uninstall_in_place; do
  status=0
  $step >/dev/null 2>&1 || status=$?
  # 2: stopped by the script, not a failure to start it.
  [ "$status" -eq 2 ] || { echo "$step while the editor ran: status $status, not 2" >&2; exit 1; }
  [ "$(installation)" = "$before" ] || { echo "$step changed the installation while the editor ran" >&2; exit 1; }
done
kill "$app"
wineserver -k || true
wineserver -p >/dev/null 2>&1 </dev/null
app=

# A theme and a skin the user put beside the program, which the uninstaller must leave.
users_files=("icons/mine/index.theme" "my skin.bmp")
mkdir -p "$installed/icons/mine"
echo "[Icon Theme]" >"$installed/icons/mine/index.theme"
cp "$work/skin.bmp" "$installed/my skin.bmp"
# The uninstaller copies itself away and goes on from there: wait for it to finish.
wine "$installed/uninstall.exe" /S
for _ in $(seq 600); do
  [ ! -e "$installed/tovrin-skin-builder.exe" ] && break
  sleep 0.1
done
[ ! -e "$installed/tovrin-skin-builder.exe" ] || { echo "the uninstaller left the editor" >&2; exit 1; }
for _ in $(seq 100); do
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TovrinSkinBuilder' >/dev/null 2>&1 || break
  sleep 0.3
done
# The keys made for "Open with" go too: a bare prefix had none.
for key in '.bmp\OpenWithProgids' '.png\OpenWithProgids' TovrinSkinBuilder.Source; do
  if wine reg query "HKCU\\Software\\Classes\\$key" >/dev/null 2>&1; then
    echo "the uninstaller left HKCU\\Software\\Classes\\$key" >&2
    exit 1
  fi
done
if wine reg query 'HKCU\Software\Classes\.bmp\OpenWithProgids' 2>/dev/null | grep -q TovrinSkinBuilder ||
   wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TovrinSkinBuilder' >/dev/null 2>&1; then
  echo "the uninstaller left its registry entries" >&2
  exit 1
fi
users_files_kept() {
  for file in "${users_files[@]}"; do
    [ -f "$installed/$file" ] || { echo "$1 removed the user's $file" >&2; return 1; }
  done
}
users_files_kept "the uninstaller"
# Beside them, only the note that says why they are left.
left=$(cd "$installed" && find . -type f ! -name KEPT-FILES.txt | sed 's|^\./||' | sort)
[ "$left" = "$(printf '%s\n' "${users_files[@]}" | sort)" ] || { echo "the uninstaller left: $left" >&2; exit 1; }
grep -q 'installed into this folder again' "$installed/KEPT-FILES.txt" || { echo "no note on the kept files" >&2; exit 1; }

# What the uninstaller kept does not make the program's own folder a stranger's: it installs
# there again, around the user's files.
wine "$setup" /S || { echo "the installer refused the folder its uninstaller left" >&2; exit 1; }
[ -f "$installed/tovrin-skin-builder.exe" ] && [ -f "$installed/uninstall.exe" ] && [ ! -e "$installed/KEPT-FILES.txt" ] ||
  { echo "not installed again: $(ls "$installed")" >&2; exit 1; }
users_files_kept "installing again"

# A folder of the user's (Documents, say) that holds files is not installed into.
documents="$user_folder/Documents"
mkdir -p "$documents"
echo "the user's" >"$documents/letter.txt"
if wine "$setup" /S '/D=C:\users\'"$(id -un)"'\Documents'; then
  echo "the installer went into a folder of the user's files" >&2
  exit 1
fi
[ ! -e "$documents/tovrin-skin-builder.exe" ] && [ -f "$documents/letter.txt" ] ||
  { echo "the refused installation changed the folder" >&2; exit 1; }
echo "installed, opened a skin, uninstalled leaving the user's files, installed there again, refused a folder of the user's; the window: $picture"
