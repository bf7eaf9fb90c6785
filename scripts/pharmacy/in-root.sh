#!/bin/bash
# Runs inside the fresh Debian 12 root that scripts/pharmacy-test.sh made, as
# root, in a network namespace of the test's own where the loopback also
# holds the server machine's address 192.168.0.10. It follows the README's
# "Installing in a pharmacy" (its blocks, extracted to /root/readme-*.sh),
# then logs in as the operator and checks what an operator can and cannot do.
set -euo pipefail
cd /root
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
# The README's apt commands are typed by a person who answers "yes".
echo 'APT::Get::Assume-Yes "true";' > /etc/apt/apt.conf.d/90pharmacy-test

step() { printf '\n== %s\n' "$*"; }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# There is no service manager in this root: "systemctl" runs a unit's
# command as the unit would (its user, group, environment and umask; the
# sandboxing of the unit needs systemd and is not applied here). A timer runs
# its service once, as it would at its hour.
systemctl() {
  { local trace=$-; set +x; } 2> /dev/null
  local unit
  for unit in "$@"; do
    case $unit in enable | start | restart | --now) continue ;; esac
    run_unit "$unit"
  done
  case $trace in *x*) set -x ;; esac
}
run_unit() {
  local name=${1%.service} file user group umask_value command environment=()
  name=${name%.timer}
  file=/lib/systemd/system/$name.service
  [ -f "$file" ] || fail "no unit $file"
  user=$(sed -n 's/^User=//p' "$file")
  group=$(sed -n 's/^Group=//p' "$file")
  umask_value=$(sed -n 's/^UMask=//p' "$file")
  command=$(sed -n 's/^ExecStart=//p' "$file")
  while IFS= read -r line; do environment+=("$line"); done < <(sed -n 's/^Environment=//p' "$file")
  echo "(no systemd here: running $name.service's ExecStart=$command${user:+ as $user})"
  if [ "$(sed -n 's/^Type=//p' "$file")" = oneshot ]; then
    (umask "${umask_value:-0022}" && env "${environment[@]}" $command)
  else
    (umask "${umask_value:-0022}" && exec setpriv --reuid="$user" --regid="$group" --init-groups \
      env "${environment[@]}" $command > /var/log/"$name".out 2>&1) &
    for _ in $(seq 200); do
      if (exec 3<> /dev/tcp/192.168.0.10/3051) 2> /dev/null; then return 0; fi
      sleep 0.1
    done
    cat /var/log/"$name".out >&2 || true
    fail "$name did not start"
  fi
}

isql_as_sysdba() { # password, database, statement
  printf '%s\n' "$3" | isql-fb -q -user SYSDBA -password "$1" "$2"
}

# (grep -q ends early: what feeds it is never a pipe here, or pipefail
# would take the writer's broken pipe for a failure.)
# Each operator has a login of their own.
adduser --quiet --disabled-password --gecos "" maria

step "README: the server machine"
. ./readme-server.sh
[ "$(stat -c %U /var/lib/telvorim/dados/telvorim.bd)" = telvorim ] || fail "the database is not the service user's"
telvorim-setup status /var/lib/telvorim | tee /root/status.txt
grep -q '192.168.0.10:3051' /root/status.txt || fail "status does not tell the address the server listens on"

step "README: a workstation (here the server machine itself)"
. ./readme-workstation.sh

step "The server refuses the suite's fixed password on the address it listens on"
if isql_as_sysdba qelvandor 192.168.0.10/3051:telvorim 'select 1 from rdb$database;' > /dev/null 2>&1; then
  fail "SYSDBA got in with the fixed password"
fi
users=$(isql_as_sysdba "$(cat /var/lib/telvorim/servidor/sysdba.senha)" 192.168.0.10/3051:telvorim \
  'select count(*) from USUARIOS;' 2>&1) || true
grep -qw 1 <<< "$users" || fail "SYSDBA's own password does not reach the server: $users"

step "MARIA logs in at her workstation and stores an excipient"
Xvfb :7 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
export DISPLAY=:7
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
sleep 1
runuser -u maria -- env DISPLAY=:7 HOME=/home/maria XDG_RUNTIME_DIR=/tmp telvorim > /root/telvorim.log 2>&1 &
window=""
for _ in $(seq 80); do
  window=$(xdotool search --onlyvisible --name "Cadastro de Excipientes" 2> /dev/null | tail -n 1) || true
  [ -n "$window" ] && break
  sleep 0.25
done
[ -n "$window" ] || { cat /root/telvorim.log; fail "the register's window did not appear"; }
sleep 1
keys() { xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"; xdotool "$@"; sleep 0.5; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
keys key ctrl+a
keys type --delay 40 MARIA
keys key Return
keys type --delay 40 1234
keys key Return
sleep 1
title=$(xdotool getwindowname "$window")
echo "window: $title"
case $title in *'Usuário: "MARIA"'*'Estação: 01'*) ;; *) cat /root/telvorim.log; fail "MARIA is not logged in" ;; esac
click 120 26 # the navigator's insert
keys type --delay 40 Talco
click 192 26 # the navigator's post
sleep 1
stored=$(isql_as_sysdba "$(cat /var/lib/telvorim/servidor/sysdba.senha)" 192.168.0.10/3051:telvorim \
  "select count(*) from COMPONEN where COMPONENTE = 'Talco';")
grep -qw 1 <<< "$stored" || { cat /root/telvorim.log; fail "the excipient MARIA posted is not stored"; }
echo "stored: Talco"
# The manual ("Ajuda" of the description's menu), opened embedded with the
# lock folder its operators share.
xdotool mousemove --window "$window" 250 100 click 3
sleep 0.7
keys key Down Return
manual=""
for _ in $(seq 40); do
  manual=$(xdotool search --onlyvisible --name "Manual do TELVORIM" 2> /dev/null | tail -n 1) || true
  [ -n "$manual" ] && break
  sleep 0.25
done
[ -n "$manual" ] || { cat /root/telvorim.log; fail "the manual did not open for MARIA"; }
{ xdotool windowactivate --sync "$manual" key alt+F4; } 2> /dev/null || xdotool windowclose "$manual"
sleep 1
[ "$(stat -c %G /var/lib/telvorim/manual/.firebird-lock)" = telvorim-operadores ] || fail "the manual's lock folder is not the operators'"
[ "$(stat -c %G /var/lib/telvorim/manual/Tutorial.ini)" = telvorim-operadores ] || fail "Tutorial.ini is not the operators'"
case $(stat -c %A /var/lib/telvorim/manual/Tutorial.ini) in -rw-rw-*) ;; *) fail "Tutorial.ini is not writable by the operators' group" ;; esac
echo "manual: opened and closed; its lock folder and placement file are the operators'"
keys key Escape # "&Fechar"
sleep 1

step "MARIA cannot write any file that root or the service runs or reads"
# Her own: the manual and its window's placement (written through the links
# of the programs' folder); nothing else.
runuser -u maria -- sh -c ': >> /usr/lib/telvorim/Tutorial.ini' || fail "MARIA cannot write the manual's placement"
runuser -u maria -- test -w /var/lib/telvorim/manual/TUTORIAL.BD || fail "MARIA cannot write the manual"
tried=0
refused() { ! runuser -u maria -- sh -c "$1" sh "$2" 2> /dev/null; }
while IFS= read -r path; do
  case $path in /var/lib/telvorim/manual | /var/lib/telvorim/manual/* | /usr/lib/telvorim/TUTORIAL.BD | /usr/lib/telvorim/Tutorial.ini) continue ;; esac
  tried=$((tried + 1))
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    refused ': > "$1/maria-was-here"' "$path" || fail "MARIA made a file in $path"
  else
    refused ': >> "$1"' "$path" || fail "MARIA can write $path"
  fi
done < <(find /usr/lib/telvorim /usr/bin/telvorim /usr/sbin/telvorim-setup /usr/sbin/firebird /etc/telvorim \
  /var/lib/telvorim /var/log/telvorim /lib/systemd/system/telvorim-server.service \
  /lib/systemd/system/telvorim-backup.service /lib/systemd/system/telvorim-backup.timer \
  /usr/lib/x86_64-linux-gnu/firebird /etc/firebird 2> /dev/null)
# Files the register looks for and that do not exist yet.
for path in /usr/lib/telvorim/CaminhoGDS.txt /etc/telvorim/CaminhoGDS.txt /var/lib/telvorim/servidor/firebird.log.new; do
  tried=$((tried + 1))
  refused ': >> "$1"' "$path" || fail "MARIA can make $path"
done
# Nor read the database or the server's own password.
for path in /var/lib/telvorim/dados/telvorim.bd /var/lib/telvorim/servidor/sysdba.senha /var/lib/telvorim/servidor/security3.fdb; do
  tried=$((tried + 1))
  refused ': < "$1"' "$path" || fail "MARIA can read $path"
done
echo "refused: all $tried tries"

step "README: nightly backups and a restore rehearsal"
. ./readme-backup.sh
backups=(/var/backups/telvorim/telvorim-*.fbk)
[ -f "${backups[0]}" ] || fail "no backup in /var/backups/telvorim"
[ "$(stat -c %a /var/backups/telvorim)" = 700 ] || fail "the backups' folder is not root's alone"
[ "$(stat -c %a "${backups[0]}")" = 600 ] || fail "a backup file is readable by others"
. ./readme-restore.sh

step "README: removing and purging"
. ./readme-remove.sh
for process in /proc/[0-9]*; do
  if [ "$(readlink "$process/exe" 2> /dev/null)" = /usr/sbin/firebird ] \
    && grep -qx 'FIREBIRD=/var/lib/telvorim/servidor/' <<< "$(tr '\0' '\n' < "$process/environ")"; then
    fail "the server still runs after apt remove"
  fi
done
. ./readme-purge.sh
for gone in /usr/lib/telvorim /usr/sbin/telvorim-setup /etc/telvorim /var/log/telvorim /lib/systemd/system/telvorim-server.service; do
  [ ! -e "$gone" ] || fail "$gone is still there after the purge"
done
[ -f /var/lib/telvorim/dados/telvorim.bd ] || fail "the purge removed the database"
echo "left after the purge:"
find /var/lib/telvorim /var/backups/telvorim -maxdepth 2 | sort
echo
echo "pharmacy: 1 passed, 0 failed"
