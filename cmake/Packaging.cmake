# A Debian package of the program: `cpack -G DEB` in the build folder (scripts/package does it).
set(CPACK_PACKAGE_NAME "cotacao")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Cotação de Preços")
set(CPACK_PACKAGE_CONTACT "Equipe Cotação de Preços <equipe@cotacao.org.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cotação de Preços: proposta de preços para licitações")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Cotação de Preços: proposta de preços para licitações
 O fornecedor abre a pasta da licitação entregue pelo órgão comprador,
 registra nome e CNPJ ou CPF, digita preço unitário e marca de cada
 produto, confere os preços e emite a proposta final com o seu total e
 um código de validação.
 .
 A supplier opens the bid folder handed out by the buyer, registers name
 and CNPJ or CPF, types a unit price and brand per product, checks the
 prices and issues the final proposal with its total and a validation
 code.")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the fonts the reports are measured in,
# libxlsxwriter, loaded when an xlsx is first written, and SQLite, loaded when the price memory is
# first opened. The window icon is drawn from its SVG when the program is built, so Qt's SVG plugin
# is not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libxlsxwriter4, libsqlite3-0")
set(CPACK_GENERATOR "DEB")
include(CPack)
