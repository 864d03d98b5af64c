#!/usr/bin/env bash
# Local SMTP servers for the tests: scripts/smtp.sh start|stop <run-dir>
# start runs three aiosmtpd servers on free ports of 127.0.0.1, all delivering into one maildir:
# a plain one, one that offers STARTTLS and requires it, and one that speaks TLS from the start
# (SMTPS). The TLS certificate is generated here (subjectAltName IP:127.0.0.1 and DNS:localhost).
# The STARTTLS server accepts AUTH PLAIN/LOGIN with the test credentials once the connection is
# encrypted. Each delivered message carries X-KVT-Server (plain|starttls|smtps) and X-KVT-Login
# (the authenticated user, "-" when none) besides aiosmtpd's X-MailFrom and X-RcptTo.
# start prints the shell "export" lines for the tests; stop ends the servers by their saved PIDs.
set -euo pipefail
cmd=${1:?start|stop}
run=${2:?run dir}
dir="$run/smtp"
py=/usr/bin/python3 # Debian's interpreter, the one python3-aiosmtpd is installed for

porta_libera() {
    "$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

in_ascolto() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# avvia <name> <aiosmtpd options...>: starts one server on a free port and prints the port.
avvia() {
    local nome=$1
    shift
    local tentativo porta pid attesa
    for tentativo in 1 2 3 4 5; do
        porta=$(porta_libera)
        PYTHONPATH="$dir" KVT_SMTP_UTENTE="$utente" KVT_SMTP_PASSWORD="$password" \
            "$py" -m aiosmtpd -n -l "127.0.0.1:$porta" "$@" -c kvt_smtp_casella.CasellaGruv "$dir/maildir" "$nome" \
            >"$dir/$nome.log" 2>&1 </dev/null &
        pid=$!
        echo "$pid" >"$dir/$nome.pid"
        for attesa in $(seq 1 100); do
            if in_ascolto "$porta"; then
                echo "$porta"
                return 0
            fi
            if ! kill -0 "$pid" 2>/dev/null; then
                break
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "smtp.sh: il server SMTP $nome non si è avviato (vedere $dir/$nome.log)" >&2
    return 1
}

case "$cmd" in
start)
    if ! "$py" -c 'import aiosmtpd' 2>/dev/null; then
        echo "smtp.sh: manca python3-aiosmtpd per $py" >&2
        exit 1
    fi
    mkdir -p "$dir/maildir/tmp" "$dir/maildir/new" "$dir/maildir/cur"
    chmod 755 "$run" "$dir"
    utente=kvt-test
    password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
    cat >"$dir/kvt_smtp_casella.py" <<'PY'
"""Maildir delivery for the tests, with the server's name, the login and fixed credentials."""
import os
from base64 import b64decode

from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import MISSING, AuthResult, LoginPassword

UTENTE = os.environ["KVT_SMTP_UTENTE"].encode()
PASSWORD = os.environ["KVT_SMTP_PASSWORD"].encode()


class CasellaGruv(Mailbox):
    def __init__(self, mail_dir, nome):
        super().__init__(mail_dir)
        self.nome = nome

    @classmethod
    def from_cli(cls, parser, *args):
        if len(args) != 2:
            parser.error("CasellaGruv needs the maildir and the server's name")
        return cls(args[0], args[1])

    @staticmethod
    def _verifica(login, password):
        if login == UTENTE and password == PASSWORD:
            return AuthResult(success=True, auth_data=LoginPassword(login, password))
        return AuthResult(success=False, handled=False)

    async def auth_PLAIN(self, server, args):
        if len(args) == 1:
            dati = await server.challenge_auth("")
            if dati is MISSING:
                return AuthResult(success=False, handled=False)
        else:
            dati = b64decode(args[1])
        try:
            _, login, password = dati.split(b"\0")
        except ValueError:
            return AuthResult(success=False, handled=False)
        return self._verifica(login, password)

    async def auth_LOGIN(self, server, args):
        login = await server.challenge_auth(server.AuthLoginUsernameChallenge) if len(args) == 1 else b64decode(args[1])
        if login is MISSING:
            return AuthResult(success=False, handled=False)
        password = await server.challenge_auth(server.AuthLoginPasswordChallenge)
        if password is MISSING:
            return AuthResult(success=False, handled=False)
        return self._verifica(login, password)

    def prepare_message(self, session, envelope):
        messaggio = super().prepare_message(session, envelope)
        messaggio["X-KVT-Server"] = self.nome
        login = session.auth_data.login.decode() if session.authenticated and session.auth_data else "-"
        messaggio["X-KVT-Login"] = login
        return messaggio
PY
    openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj /CN=localhost \
        -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
        -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
    porta_plain=$(avvia plain)
    porta_starttls=$(avvia starttls --tlscert "$dir/cert.pem" --tlskey "$dir/key.pem")
    porta_smtps=$(avvia smtps --smtpscert "$dir/cert.pem" --smtpskey "$dir/key.pem")
    echo "export KVT_TEST_SMTP_HOST=127.0.0.1"
    echo "export KVT_TEST_SMTP_PORT=$porta_plain"
    echo "export KVT_TEST_SMTP_STARTTLS_PORT=$porta_starttls"
    echo "export KVT_TEST_SMTPS_PORT=$porta_smtps"
    echo "export KVT_TEST_SMTP_CA=$dir/cert.pem"
    echo "export KVT_TEST_SMTP_MAILDIR=$dir/maildir"
    echo "export KVT_TEST_SMTP_USER=$utente"
    echo "export KVT_TEST_SMTP_PASSWORD=$password"
    ;;
stop)
    for f in "$dir"/*.pid; do
        [ -e "$f" ] || continue
        pid=$(cat "$f")
        if kill "$pid" 2>/dev/null; then
            for attesa in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
        rm -f "$f"
    done
    ;;
*)
    echo "usage: $0 start|stop <run-dir>" >&2
    exit 2
    ;;
esac
