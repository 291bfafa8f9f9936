# Debian packages the program and the tests need. Sourced by run.sh, which
# installs QVT_RUN_PACKAGES (building and running the program), and by
# test.sh, which installs QVT_TEST_PACKAGES (those and what only the tests
# and benchmarks use). Only what dpkg says is missing is installed.
QVT_RUN_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config lld
  qt6-base-dev libssl-dev zlib1g-dev libicu-dev libhunspell-dev hunspell-en-us
  iso-codes publicsuffix python3-phonenumbers
  xvfb xauth
  qt6-webengine-dev qt6-image-formats-plugins qt6-charts-dev
  libgsf-1-dev libzip-dev libfreexl-dev libqt6sql6-odbc unixodbc-dev
)
QVT_TEST_PACKAGES=(
  "${QVT_RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
  openssl postfix python3-aiosmtpd stunnel4 dnsmasq-base dbus-daemon
  dovecot-core dovecot-pop3d
  poppler-utils pandoc
  libsqliteodbc libqt6sql6-sqlite python3-openpyxl python3-xlwt python3-odf python3-docx python3-vobject
  python3-reportlab
)

# Installs the missing packages among its arguments.
qvt_install_packages() {
  local missing=()
  for p in "$@"; do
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
