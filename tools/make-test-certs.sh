#!/usr/bin/env bash
# Makes the certificates of the loopback HTTPS servers of the tests and the sample run in DIR:
#   ca.pem            the authority the client is told to trust (--ca-file)
#   server.pem/.key   update.test, localhost and 127.0.0.1, signed by it
#   wrongname.pem/.key  other.test only, signed by it
#   expired.pem/.key  the server's names, signed by it, valid only in 2020
#   untrusted.pem/.key  the server's names, signed by an authority nobody trusts
set -euo pipefail
dir=${1:?usage: make-test-certs.sh DIR}
mkdir -p "$dir"
cd "$dir"
names="DNS:update.test,DNS:localhost,IP:127.0.0.1"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Client Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout rogue.key -out rogue.pem -days 2 \
  -subj "/CN=Untrusted Authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

sign() {  # name subjectAltName issuer [startdate enddate]
  local name=$1 san=$2 issuer=$3
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$name.key" -out "$name.csr" -subj "/CN=$name" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > "$name.ext"
  if [ $# -gt 3 ]; then
    rm -rf "ca-db" && mkdir -p ca-db && : > ca-db/index.txt && echo 1000 > ca-db/serial
    cat > ca-db/ca.cnf <<CNF
[ca]
default_ca = test_ca
[test_ca]
database = ca-db/index.txt
new_certs_dir = ca-db
serial = ca-db/serial
default_md = sha256
policy = any_name
unique_subject = no
[any_name]
commonName = supplied
CNF
    openssl ca -batch -config ca-db/ca.cnf -cert "$issuer.pem" -keyfile "$issuer.key" -in "$name.csr" \
      -out "$name.pem" -startdate "$4" -enddate "$5" -extfile "$name.ext" -notext 2>/dev/null
  else
    openssl x509 -req -in "$name.csr" -CA "$issuer.pem" -CAkey "$issuer.key" -CAcreateserial \
      -out "$name.pem" -days 2 -extfile "$name.ext" 2>/dev/null
  fi
  rm -f "$name.csr" "$name.ext"
}

sign server "$names" ca
sign wrongname "DNS:other.test" ca
sign expired "$names" ca 20200101000000Z 20200102000000Z
sign untrusted "$names" rogue
rm -rf ca-db
