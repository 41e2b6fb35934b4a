#!/usr/bin/env bash
# Measures the key-colour doctor on Debian's icon themes (bench/doctor_quality.cpp): recall on
# naive magenta exports, false alarms on proper ones, and how close unflatten comes.
set -euo pipefail
cd "$(dirname "$0")/.."
themes=(adwaita-icon-theme tango-icon-theme gnome-icon-theme elementary-xfce-icon-theme oxygen-icon-theme)
scripts/install-deps.sh libbenchmark-dev libstb-dev "${themes[@]}"
cmake --preset bench >/dev/null
cmake --build --preset bench --target doctor_quality
build/bench/bench/doctor_quality /usr/share/icons/{Adwaita,Tango,gnome,elementary-xfce,oxygen}
