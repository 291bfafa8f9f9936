# Debian packages the build, the tests and the program need. Sourced by
# test.sh and run.sh; installs only what dpkg says is missing.
QVT_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev zlib1g-dev libicu-dev libsqlite3-dev
  openssl postfix python3-aiosmtpd stunnel4 dnsmasq-base
  dovecot-core dovecot-pop3d
  xvfb xauth
)

qvt_install_packages() {
  local missing=()
  for p in "${QVT_PACKAGES[@]}" "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # postfix is installed for its smtp-sink and smtp-source test tools only.
    echo "postfix postfix/main_mailer_type select No configuration" | $sudo debconf-set-selections 2>/dev/null || true
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
}
