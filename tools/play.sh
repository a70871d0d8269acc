#!/bin/sh
# Builds the game (installing what it needs) and starts it.
set -e
cd "$(dirname "$0")/.."
tools/build.sh
exec build/game/Brindlewake2
