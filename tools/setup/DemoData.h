#pragma once
// The demo data set: what a small compounding pharmacy would have registered.
// Texts are UTF-8 literals in the source and must all be Windows-1252 characters.
// Numbers are decimal texts with "." as separator so they enter the database exactly.
#include <vector>

struct DemoComponent {
    const char *code;                   // six digits, "000001"...; unique over all components
    const char *name;                   // as a pharmacist writes it (accents allowed); stored normalised
    const char *group;                  // "EXC" excipient, "ATV" active substance, "REV" resale item
    const char *unit;                   // stock unit, one of demoUnits()
    const char *saleUnit;               // sale unit, one of demoUnits()
    const char *cost;                   // unit cost in R$ per stock unit, e.g. "0.0850"
    const char *multiplier;             // e.g. "3.5"
    const char *divisor;                // unit divisor, e.g. "1" or "1000"
    const char *density;                // g/ml, e.g. "0.60"; "" for none
    const char *dcb;                    // DCB code of demoDcb(), or "" for none
    const char *technicalSheet;         // plain text, a few lines ("" for none)
    std::vector<const char *> synonyms; // other names pharmacists use
};

struct DemoDcb {
    const char *code;        // DCB code, up to 10 characters, e.g. "05280"
    const char *description; // substance name, up to 60 characters, normalised form
    const char *unit;        // up to 4 characters
};

struct DemoTest {            // row of ESPECIFICACOES
    int code;                // CODIGOESPEC
    const char *name;        // ENSAIO, up to 100 characters
    const char *requirement; // ESPECIFICACAO, up to 250 characters
};

struct DemoTestLink { // row of ENSAIOS
    const char *componentCode;
    int testCode;
};

struct DemoSupplier { // row of FORNECED
    const char *code; // four characters
    const char *name;
    const char *tradeName; // NOMEFANTASIA, matched upper-cased with COMPRAS.FORNECEDOR
    const char *phone;
    const char *city;
    const char *state; // two letters
};

struct DemoPurchase {     // row of COMPRAS; an invoice row of NFISCAL is made per distinct (date, invoice, supplier)
    const char *store;    // LABORATORIO, e.g. "Matriz", "Filial 1"
    const char *invoice;  // NOTAFISCAL
    const char *supplier; // FORNECEDOR: a supplier's trade name
    const char *date;     // "YYYY-MM-DD"
    const char *quantity; // decimal text
    const char *unit;
    const char *unitPrice; // PRECOUNITR
    const char *total;     // SALDO
    const char *component; // COMPONENTE: the component's name as the invoice reads it
    bool withInvoice;      // false for a line whose invoice row is missing
};

struct DemoManualPage {  // row of TUTORIAL
    const char *subject; // ASSUNTO, exactly a help subject of the register
    int page;
    const char *text; // up to 1000 characters
};

const std::vector<const char *> &demoUnits();
const std::vector<DemoComponent> &demoComponents();
const std::vector<DemoDcb> &demoDcb();
const std::vector<DemoTest> &demoTests();
const std::vector<DemoTestLink> &demoTestLinks();
const std::vector<DemoSupplier> &demoSuppliers();
const std::vector<DemoPurchase> &demoPurchases();
const std::vector<DemoManualPage> &demoManualPages();
