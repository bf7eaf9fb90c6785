// Demo data set of a small compounding pharmacy: excipients, references and manual pages.
// All literals are UTF-8 and limited to characters of Windows-1252.
#include "DemoData.h"

// Returns the unit abbreviations used by the demo data. The vector is a function-local static: it
// is built on the first call, that first initialisation is thread-safe in C++11 and later, and it
// lives until the program ends. So the reference returned never dangles and every call sees the
// same object. The elements point to string literals, which also have static storage, so nothing
// here is owned or freed and copied pointers stay valid.
const std::vector<const char *> &demoUnits()
{
    // Ten abbreviations, in this order. Letter case is part of each one: "L" and "UI" are upper
    // case, the rest lower case. Every unit named in the components' fourth and fifth fields (g,
    // mg, kg, mcg, ml, UI, un) and in the purchases' sixth field (g, kg) is in this list. "L", "%"
    // and "cps" appear in no row of those tables.
    static const std::vector<const char *> units = {
        "g", "mg", "kg", "mcg", "ml", "L", "UI", "un", "%", "cps",
    };
    // Returned as a const reference: callers read the static vector in place and cannot change it.
    // A caller that needs to sort or filter the units must copy them first.
    return units;
}

// Returns the 56 demo components, built once on the first call like the other tables here. Codes
// run from "000001" to "000056" without gaps, as six digits with leading zeros, in list order. The
// third field follows the section comments: "EXC" for 000001 to 000046, "ATV" for 000047 to
// 000054, and "REV" for 000055 and 000056. The tenth field links a row to demoDcb, and
// demoTestLinks refers only to codes of the "EXC" group.
const std::vector<DemoComponent> &demoComponents()
{
    // Each entry holds eleven strings and a list. Numbers are text with a point as the decimal
    // separator, while the Portuguese texts use commas. The sixth value has four decimals. The
    // eighth is "1000" in exactly the six rows whose fourth field is "kg" and fifth "g", and "1"
    // elsewhere. The ninth is empty in 000049 to 000053 and in 000055 and 000056. The tenth is a
    // five-digit code or empty. The final list holds zero to three other names and is empty in
    // five rows.
    static const std::vector<DemoComponent> components = {
        // Excipients
        {"000001",
         "Lactose",
         "EXC",
         "g",
         "mg",
         "0.0450",
         "3.5",
         "1",
         "0.60",
         "05280",
         "Lactose monoidratada, grau farmacêutico (Ph. Eur. / USP).\n"
         "Pó cristalino branco, inodoro, de sabor levemente adocicado.\n"
         "Função: diluente de cápsulas e comprimidos.\n"
         "Atenção: evitar em pacientes com intolerância à lactose.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Lactose monoidratada", "Açúcar do leite"}},
        {"000002",
         "Celulose microcristalina",
         "EXC",
         "g",
         "mg",
         "0.0620",
         "3.5",
         "1",
         "0.31",
         "01946",
         "Celulose parcialmente despolimerizada obtida da polpa de madeira.\n"
         "Pó branco, fino, inodoro e insípido.\n"
         "Função: diluente e aglutinante; melhora o escoamento da mistura.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Microcel", "Celulose MC"}},
        {"000003",
         "Amido de milho",
         "EXC",
         "kg",
         "g",
         "12.4000",
         "3",
         "1000",
         "0.55",
         "00688",
         "Amido obtido do grão de Zea mays.\n"
         "Pó branco, fino, que range levemente quando comprimido entre os dedos.\n"
         "Função: diluente e desintegrante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Maisena", "Amido"}},
        {"000004",
         "Estearato de magnésio",
         "EXC",
         "g",
         "mg",
         "0.0900",
         "4",
         "1",
         "0.17",
         "03621",
         "Pó branco, muito fino, leve, untuoso ao tato.\n"
         "Função: lubrificante, usado de 0,25% a 1% da mistura.\n"
         "Não ultrapassar 1%: retarda a dissolução das cápsulas.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Magnésio estearato"}},
        {"000005",
         "Talco",
         "EXC",
         "kg",
         "g",
         "18.5000",
         "3",
         "1000",
         "0.45",
         "08407",
         "Silicato de magnésio hidratado purificado, isento de amianto.\n"
         "Pó branco, muito fino, untuoso ao tato.\n"
         "Função: deslizante e lubrificante (1% a 5%).\n"
         "Controle: contagem microbiana e metais pesados a cada lote.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Talco purificado", "Pó de talco"}},
        {"000006",
         "Dióxido de silício coloidal",
         "EXC",
         "g",
         "mg",
         "0.2800",
         "4",
         "1",
         "0.05",
         "03106",
         "Sílica coloidal anidra, de partículas submicrométricas.\n"
         "Pó branco, leve, amorfo, muito volumoso.\n"
         "Função: deslizante e adsorvente (0,1% a 1%).\n"
         "Manipular com máscara: pó muito leve e volátil.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Aerosil", "Sílica coloidal", "Sílica pirogênica"}},
        {"000007",
         "Fosfato de cálcio dibásico",
         "EXC",
         "g",
         "mg",
         "0.0550",
         "3.5",
         "1",
         "0.75",
         "04152",
         "Fosfato de cálcio dibásico di-hidratado.\n"
         "Pó cristalino branco, inodoro, insolúvel em água.\n"
         "Função: diluente de cápsulas; indicado para pacientes intolerantes à lactose.\n"
         "Incompatível com ativos ácidos sensíveis a meio alcalino.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Fosfato dicálcico", "Hidrogenofosfato de cálcio"}},
        {"000008",
         "Carbonato de cálcio",
         "EXC",
         "kg",
         "g",
         "15.0000",
         "3",
         "1000",
         "0.80",
         "01712",
         "Carbonato de cálcio precipitado.\n"
         "Pó branco, microcristalino, inodoro.\n"
         "Função: diluente; também usado como fonte de cálcio.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Cálcio carbonato"}},
        {"000009",
         "Manitol",
         "EXC",
         "g",
         "mg",
         "0.1100",
         "3.5",
         "1",
         "0.50",
         "05633",
         "D-manitol, poliol de sabor adocicado e refrescante.\n"
         "Pó cristalino branco, não higroscópico.\n"
         "Função: diluente para ativos sensíveis à umidade.\n"
         "Ponto de fusão entre 166 °C e 170 °C.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"D-manitol", "Manita"}},
        {"000010",
         "Sorbitol",
         "EXC",
         "g",
         "mg",
         "0.0850",
         "3.5",
         "1",
         "0.60",
         "08155",
         "D-glucitol, poliol higroscópico.\n"
         "Pó cristalino branco, de sabor doce.\n"
         "Função: diluente e edulcorante; umectante em preparações líquidas.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"D-sorbitol", "Glucitol"}},
        {"000011",
         "Amido pré-gelatinizado",
         "EXC",
         "g",
         "mg",
         "0.0750",
         "3.5",
         "1",
         "0.60",
         "00691",
         "Amido de milho modificado física e parcialmente gelatinizado.\n"
         "Pó branco a levemente amarelado, de bom escoamento.\n"
         "Função: diluente, aglutinante e desintegrante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Starch 1500", "Amido modificado"}},
        {"000012",
         "Croscarmelose sódica",
         "EXC",
         "g",
         "mg",
         "0.3200",
         "4",
         "1",
         "0.53",
         "02571",
         "Carboximetilcelulose sódica com ligações cruzadas.\n"
         "Pó branco, fibroso, higroscópico.\n"
         "Função: superdesintegrante (0,5% a 5%).\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Ac-Di-Sol", "Carboximetilcelulose sódica reticulada"}},
        {"000013",
         "Glicolato de amido sódico",
         "EXC",
         "g",
         "mg",
         "0.2600",
         "4",
         "1",
         "0.75",
         "04409",
         "Sal sódico do éter carboximetílico do amido.\n"
         "Pó branco, inodoro, que incha rapidamente em água.\n"
         "Função: desintegrante (2% a 8%).\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Amidoglicolato de sódio", "Explotab", "Primojel"}},
        {"000014",
         "Povidona",
         "EXC",
         "g",
         "mg",
         "0.3800",
         "4",
         "1",
         "0.35",
         "07380",
         "Polivinilpirrolidona K-30.\n"
         "Pó branco a creme, higroscópico, solúvel em água e em etanol.\n"
         "Função: aglutinante; melhora a molhabilidade de ativos pouco solúveis.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"PVP", "Polivinilpirrolidona", "Kollidon 30"}},
        {"000015",
         "Crospovidona",
         "EXC",
         "g",
         "mg",
         "0.4500",
         "4",
         "1",
         "0.30",
         "02584",
         "Polivinilpirrolidona reticulada, insolúvel em água.\n"
         "Pó branco, fluido, higroscópico.\n"
         "Função: superdesintegrante (2% a 5%).\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"PVP reticulada", "Polyplasdone"}},
        {"000016",
         "Lauril sulfato de sódio",
         "EXC",
         "g",
         "mg",
         "0.1400",
         "4",
         "1",
         "0.25",
         "05329",
         "Tensoativo aniônico.\n"
         "Cristais ou pó branco a amarelo-pálido, de odor característico.\n"
         "Função: molhante; favorece a dissolução de ativos hidrofóbicos (0,5% a 2%).\n"
         "Irritante para mucosas: manipular com máscara e luvas.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"LSS", "Dodecil sulfato de sódio"}},
        {"000017",
         "Dióxido de titânio",
         "EXC",
         "g",
         "mg",
         "0.2200",
         "4",
         "1",
         "0.70",
         "03110",
         "Pó branco, amorfo, inodoro, insolúvel em água.\n"
         "Função: opacificante e pigmento branco.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Titânio dióxido", "CI 77891"}},
        {"000018",
         "Óxido de magnésio",
         "EXC",
         "g",
         "mg",
         "0.1200",
         "3.5",
         "1",
         "0.25",
         "",
         "Óxido de magnésio leve.\n"
         "Pó branco, muito volumoso, inodoro.\n"
         "Função: diluente e adsorvente; alcalinizante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Magnésia calcinada"}},
        {"000019",
         "Caolim",
         "EXC",
         "kg",
         "g",
         "22.0000",
         "3",
         "1000",
         "0.50",
         "01588",
         "Silicato de alumínio hidratado natural, purificado.\n"
         "Pó branco ou branco-acinzentado, untuoso, com odor de argila.\n"
         "Função: diluente e adsorvente.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Caulim", "Argila branca"}},
        {"000020",
         "Maltodextrina",
         "EXC",
         "g",
         "mg",
         "0.0350",
         "3",
         "1",
         "0.50",
         "05610",
         "Polissacarídeo obtido da hidrólise parcial do amido (DE 10 a 20).\n"
         "Pó branco, levemente adocicado, solúvel em água.\n"
         "Função: diluente e veículo de sachês.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Glucidex"}},
        {"000021",
         "Sacarose",
         "EXC",
         "kg",
         "g",
         "8.5000",
         "3",
         "1000",
         "0.85",
         "07925",
         "Açúcar obtido da cana-de-açúcar.\n"
         "Cristais incolores ou pó cristalino branco, de sabor doce.\n"
         "Função: edulcorante e diluente; base de xaropes.\n"
         "Não usar em formulações para diabéticos.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Açúcar refinado", "Sucrose"}},
        {"000022",
         "Dextrose",
         "EXC",
         "g",
         "mg",
         "0.0250",
         "3",
         "1",
         "0.75",
         "02967",
         "Glicose monoidratada.\n"
         "Pó cristalino branco, de sabor doce.\n"
         "Função: diluente e edulcorante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Glicose", "D-glicose"}},
        {"000023",
         "Citrato de sódio",
         "EXC",
         "g",
         "mg",
         "0.0650",
         "3",
         "1",
         "0.80",
         "02183",
         "Citrato trissódico di-hidratado.\n"
         "Cristais incolores ou pó granular branco.\n"
         "Função: tamponante e alcalinizante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Citrato trissódico"}},
        {"000024",
         "Bicarbonato de sódio",
         "EXC",
         "kg",
         "g",
         "14.0000",
         "3",
         "1000",
         "0.95",
         "01295",
         "Pó cristalino branco, de sabor salino.\n"
         "Função: alcalinizante; fonte de gás carbônico em efervescentes.\n"
         "Decompõe-se acima de 50 °C em meio úmido.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Hidrogenocarbonato de sódio", "Bicarbonato sódico"}},
        {"000025",
         "Estearato de cálcio",
         "EXC",
         "g",
         "mg",
         "0.0950",
         "4",
         "1",
         "0.25",
         "03617",
         "Pó branco, fino, untuoso ao tato.\n"
         "Função: lubrificante, alternativa ao estearato de magnésio.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Cálcio estearato"}},
        {"000026",
         "Ácido esteárico",
         "EXC",
         "g",
         "mg",
         "0.0900",
         "3.5",
         "1",
         "0.45",
         "",
         "Mistura de ácidos graxos sólidos, principalmente esteárico e palmítico.\n"
         "Flocos ou pó branco, cerosos.\n"
         "Função: lubrificante e agente de consistência.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Estearina"}},
        {"000027",
         "Hipromelose",
         "EXC",
         "g",
         "mg",
         "0.4200",
         "4",
         "1",
         "0.40",
         "04690",
         "Hidroxipropilmetilcelulose, viscosidade nominal 4000 mPa.s.\n"
         "Pó branco a creme, fibroso ou granular.\n"
         "Função: matriz de liberação prolongada (10% a 30%) e espessante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"HPMC", "Hidroxipropilmetilcelulose", "Methocel"}},
        {"000028",
         "Carboximetilcelulose sódica",
         "EXC",
         "g",
         "mg",
         "0.1800",
         "4",
         "1",
         "0.55",
         "01803",
         "Sal sódico da carboximetilcelulose.\n"
         "Pó branco, granular, higroscópico.\n"
         "Função: espessante, suspensor e aglutinante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"CMC sódica", "Carmelose sódica"}},
        {"000029",
         "GOMA XANTANA",
         "EXC",
         "g",
         "mg",
         "0.2400",
         "4",
         "1",
         "0.80",
         "04437",
         "Polissacarídeo de alto peso molecular produzido por Xanthomonas campestris.\n"
         "Pó creme, fluido, solúvel em água fria ou quente.\n"
         "Função: espessante e estabilizante de suspensões (0,2% a 1%).\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Xantana", "Goma xantano"}},
        {"000030",
         "Gelatina",
         "EXC",
         "g",
         "mg",
         "0.1600",
         "3.5",
         "1",
         "0.60",
         "04298",
         "Proteína obtida da hidrólise parcial do colágeno.\n"
         "Pó ou grânulos levemente amarelados, inodoros.\n"
         "Função: aglutinante e formador de gel.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Gelatina farmacêutica"}},
        {"000031",
         "Polietilenoglicol 6000",
         "EXC",
         "g",
         "mg",
         "0.0950",
         "3.5",
         "1",
         "0.55",
         "07271",
         "Polímero de óxido de etileno, sólido à temperatura ambiente.\n"
         "Flocos ou pó branco, ceroso.\n"
         "Função: lubrificante hidrossolúvel e base de supositórios.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Macrogol 6000", "PEG 6000", "Carbowax 6000"}},
        {"000032",
         "Óleo de amêndoa d'água",
         "EXC",
         "ml",
         "ml",
         "0.0890",
         "3",
         "1",
         "0.91",
         "",
         "Óleo vegetal refinado, límpido, amarelo-claro, de odor suave.\n"
         "Função: veículo oleoso e emoliente.\n"
         "Sujeito a rancificação: verificar o odor antes do uso.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Óleo de amêndoas doces", "Oleum amygdalae"}},
        {"000033",
         "Excipiente padrão para cápsulas",
         "EXC",
         "g",
         "mg",
         "0.0680",
         "3.5",
         "1",
         "0.58",
         "",
         "Mistura pronta para enchimento de cápsulas:\n"
         "celulose microcristalina 101 (89%), amido de milho (8%),\n"
         "estearato de magnésio (1%), dióxido de silício coloidal (1%),\n"
         "lauril sulfato de sódio (1%).\n"
         "Função: diluente de uso geral para ativos sem incompatibilidades.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Excipiente universal", "Excipiente para cápsulas"}},
        {"000034",
         "Ácido cítrico",
         "EXC",
         "g",
         "mg",
         "0.0480",
         "3",
         "1",
         "0.75",
         "",
         "Ácido cítrico anidro.\n"
         "Cristais incolores ou pó cristalino branco, de sabor ácido.\n"
         "Função: acidulante, tamponante e antioxidante sinérgico.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Ácido cítrico anidro", "E330"}},
        {"000035",
         "Vitamina C",
         "EXC",
         "g",
         "mg",
         "0.2100",
         "3.5",
         "1",
         "0.90",
         "",
         "Ácido L-ascórbico.\n"
         "Pó cristalino branco, que escurece lentamente à luz.\n"
         "Função nesta ficha: antioxidante da formulação (0,01% a 0,1%).\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Ácido ascórbico"}},
        {"000036",
         "glicina",
         "EXC",
         "g",
         "mg",
         "0.0900",
         "3",
         "1",
         "0.85",
         "04355",
         "Aminoácido não essencial.\n"
         "Pó cristalino branco, de sabor adocicado.\n"
         "Função: tamponante e estabilizante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Ácido aminoacético", "Glicocola"}},
        {"000037",
         "Inulina",
         "EXC",
         "g",
         "mg",
         "0.1400",
         "3",
         "1",
         "0.45",
         "04981",
         "Fruto-oligossacarídeo extraído da raiz de chicória.\n"
         "Pó branco, levemente adocicado, solúvel em água.\n"
         "Função: diluente e fibra prebiótica.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Fibra de chicória"}},
        {"000038",
         "Polissorbato 80",
         "EXC",
         "ml",
         "ml",
         "0.0850",
         "3",
         "1",
         "1.07",
         "07288",
         "Monooleato de sorbitano polioxietilenado (20).\n"
         "Líquido oleoso, amarelo, de odor característico.\n"
         "Função: tensoativo não iônico, solubilizante e emulsionante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Tween 80", "Monooleato de sorbitano etoxilado"}},
        {"000039",
         "Triglicerídeos de cadeia média",
         "EXC",
         "ml",
         "ml",
         "0.1600",
         "3",
         "1",
         "0.95",
         "",
         "Triglicerídeos dos ácidos caprílico e cáprico.\n"
         "Líquido oleoso, incolor, praticamente inodoro.\n"
         "Função: veículo oleoso de cápsulas moles e soluções orais.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"TCM", "Óleo TCM", "Miglyol 812"}},
        {"000040",
         "Silicato de magnésio",
         "EXC",
         "g",
         "mg",
         "0.1200",
         "3.5",
         "1",
         "0.30",
         "",
         "Silicato de magnésio sintético.\n"
         "Pó branco, fino, inodoro.\n"
         "Função: adsorvente e deslizante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Silicato de magnésio sintético"}},
        {"000041",
         "Celulose microcristalina 101",
         "EXC",
         "g",
         "mg",
         "0.0600",
         "3.5",
         "1",
         "0.30",
         "",
         "Celulose microcristalina, grau 101: tamanho médio de partícula 50 µm.\n"
         "Pó branco, fino, inodoro.\n"
         "Função: diluente de cápsulas para ativos de baixa dosagem.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Avicel PH 101"}},
        {"000042",
         "Celulose microcristalina 102",
         "EXC",
         "g",
         "mg",
         "0.0650",
         "3.5",
         "1",
         "0.32",
         "",
         "Celulose microcristalina, grau 102: tamanho médio de partícula 100 µm.\n"
         "Pó branco, granular, de escoamento superior ao grau 101.\n"
         "Função: diluente para encapsulação em máquina semiautomática.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Avicel PH 102"}},
        {"000043",
         "Fosfato de cálcio tribásico",
         "EXC",
         "g",
         "mg",
         "0.0750",
         "3.5",
         "1",
         "0.35",
         "",
         "Mistura de fosfatos de cálcio, principalmente hidroxiapatita.\n"
         "Pó branco, amorfo, inodoro.\n"
         "Função: diluente e deslizante.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Fosfato tricálcico"}},
        {"000044",
         "Lactose spray dried",
         "EXC",
         "g",
         "mg",
         "0.0850",
         "3.5",
         "1",
         "0.58",
         "",
         "Lactose monoidratada seca por atomização, partículas esféricas.\n"
         "Pó branco, de ótimo escoamento.\n"
         "Função: diluente para compressão direta e cápsulas.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Flowlac", "Lactose atomizada"}},
        {"000045",
         "Estearil fumarato de sódio",
         "EXC",
         "g",
         "mg",
         "0.8500",
         "4",
         "1",
         "0.35",
         "",
         "Fabricante: Müller Chemie GmbH (Alemanha), importado.\n"
         "Preço de referência de importação: € 95,00/kg.\n"
         "Pó branco, fino, com aglomerados.\n"
         "Função: lubrificante hidrofílico, alternativa ao estearato de magnésio.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Estearilfumarato sódico"}},
        {"000046",
         "Hidroxipropilcelulose",
         "EXC",
         "g",
         "mg",
         "0.5500",
         "4",
         "1",
         "0.50",
         "",
         "Éter de celulose parcialmente substituído por grupos hidroxipropila.\n"
         "Pó branco a levemente amarelado, inodoro.\n"
         "Função: aglutinante e formador de filme.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"HPC", "Klucel"}},
        // Active substances
        {"000047",
         "Cloridrato de metformina",
         "ATV",
         "g",
         "mg",
         "0.2800",
         "4",
         "1",
         "0.60",
         "02036",
         "Antidiabético oral da classe das biguanidas.\n"
         "Pó cristalino branco, higroscópico.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Metformina HCl"}},
        {"000048",
         "Omeprazol",
         "ATV",
         "g",
         "mg",
         "0.6500",
         "4",
         "1",
         "0.80",
         "06592",
         "Inibidor da bomba de prótons; usar na forma de pellets gastrorresistentes.\n"
         "Instável em meio ácido: não usar excipientes ácidos.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {}},
        {"000049",
         "Ácido fólico",
         "ATV",
         "g",
         "mcg",
         "1.9000",
         "5",
         "1",
         "",
         "",
         "Vitamina do complexo B.\n"
         "Pó cristalino amarelo ou alaranjado, inodoro.\n"
         "Baixa dosagem: diluir geometricamente antes de encapsular.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Folacina", "Vitamina B9"}},
        {"000050",
         "Vitamina B12",
         "ATV",
         "g",
         "mcg",
         "38.0000",
         "5",
         "1",
         "",
         "",
         "Cianocobalamina.\n"
         "Pó cristalino vermelho-escuro, higroscópico.\n"
         "Usar diluição a 1% para dosagens em microgramas.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"Cianocobalamina"}},
        {"000051",
         "Sinvastatina",
         "ATV",
         "g",
         "mg",
         "1.4500",
         "4",
         "1",
         "",
         "08101",
         "Hipolipemiante, inibidor da HMG-CoA redutase.\n"
         "Pó cristalino branco, praticamente insolúvel em água.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {}},
        {"000052",
         "Melatonina",
         "ATV",
         "g",
         "mg",
         "3.2000",
         "5",
         "1",
         "",
         "05595",
         "N-acetil-5-metoxitriptamina.\n"
         "Pó cristalino branco a levemente amarelado, sensível à luz.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {"N-acetil-5-metoxitriptamina"}},
        {"000053",
         "Vitamina D3",
         "ATV",
         "g",
         "UI",
         "0.9500",
         "5",
         "1",
         "",
         "",
         "Colecalciferol diluído em pó, 100.000 UI/g.\n"
         "Pó branco a levemente amarelado.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade, em geladeira.",
         {"Colecalciferol"}},
        {"000054",
         "Citrato de magnésio",
         "ATV",
         "g",
         "mg",
         "0.0950",
         "3",
         "1",
         "0.70",
         "",
         "Fonte de magnésio; teor de magnésio elementar de cerca de 16%.\n"
         "Pó branco, higroscópico.\n"
         "Conservar em recipiente bem fechado, ao abrigo da luz e umidade.",
         {}},
        // Resale items
        {"000055",
         "Frasco âmbar 60 ml",
         "REV",
         "un",
         "un",
         "1.3500",
         "2.5",
         "1",
         "",
         "",
         "Frasco de vidro âmbar tipo III, 60 ml, com tampa rosqueável.\n"
         "Para soluções e suspensões orais fotossensíveis.\n"
         "Armazenar em local limpo e seco, protegido de poeira.",
         {}},
        {"000056",
         "Cápsula gelatinosa nº 0",
         "REV",
         "un",
         "un",
         "0.0280",
         "3",
         "1",
         "",
         "",
         "Cápsula dura de gelatina, tamanho 0, incolor.\n"
         "Volume interno aproximado de 0,68 ml.\n"
         "Armazenar entre 15 °C e 25 °C, umidade relativa entre 35% e 65%.",
         {}},
    };
    // Names are kept as written, not in one normalised form. "GOMA XANTANA" is all upper case,
    // "glicina" all lower case, and five names begin with an accented capital (000018, 000026,
    // 000032, 000034, 000049), the case the description-field manual page describes for Ácido
    // cítrico. No name in the final lists equals any component name, which the synonyms manual
    // page forbids. Lactose's sixth and seventh values, 0.0450 and 3.5, are the figures the
    // MULTIPLICADOR page multiplies to 0.1575.
    return components;
}

// Returns 38 reference rows, each a five-digit code, a name, and a unit that is "g" in every row.
// The first 36 codes are exactly the non-empty tenth fields of demoComponents, in the same order,
// so the list follows component order and is not sorted by code. Each of those names is the
// matching component's name with accents removed and only the first letter capital: "Estearato de
// magnésio" becomes "Estearato de magnesio", "GOMA XANTANA" becomes "Goma xantana", and "glicina"
// becomes "Glicina".
const std::vector<DemoDcb> &demoDcb()
{
    // The last two rows carry codes that no component holds. One of them, "Lactose anidra", begins
    // with the same word as the row "Lactose" (05280). The description-field manual page fills in
    // a code only on an exact match, and by that rule the two names stay apart. Components with an
    // empty tenth field, such as "Óxido de magnésio" or "Vitamina C", have no row here.
    static const std::vector<DemoDcb> rows = {
        {"05280", "Lactose", "g"},
        {"01946", "Celulose microcristalina", "g"},
        {"00688", "Amido de milho", "g"},
        {"03621", "Estearato de magnesio", "g"},
        {"08407", "Talco", "g"},
        {"03106", "Dioxido de silicio coloidal", "g"},
        {"04152", "Fosfato de calcio dibasico", "g"},
        {"01712", "Carbonato de calcio", "g"},
        {"05633", "Manitol", "g"},
        {"08155", "Sorbitol", "g"},
        {"00691", "Amido pre-gelatinizado", "g"},
        {"02571", "Croscarmelose sodica", "g"},
        {"04409", "Glicolato de amido sodico", "g"},
        {"07380", "Povidona", "g"},
        {"02584", "Crospovidona", "g"},
        {"05329", "Lauril sulfato de sodio", "g"},
        {"03110", "Dioxido de titanio", "g"},
        {"01588", "Caolim", "g"},
        {"05610", "Maltodextrina", "g"},
        {"07925", "Sacarose", "g"},
        {"02967", "Dextrose", "g"},
        {"02183", "Citrato de sodio", "g"},
        {"01295", "Bicarbonato de sodio", "g"},
        {"03617", "Estearato de calcio", "g"},
        {"04690", "Hipromelose", "g"},
        {"01803", "Carboximetilcelulose sodica", "g"},
        {"04437", "Goma xantana", "g"},
        {"04298", "Gelatina", "g"},
        {"07271", "Polietilenoglicol 6000", "g"},
        {"04355", "Glicina", "g"},
        {"04981", "Inulina", "g"},
        {"07288", "Polissorbato 80", "g"},
        {"02036", "Cloridrato de metformina", "g"},
        {"06592", "Omeprazol", "g"},
        {"08101", "Sinvastatina", "g"},
        {"05595", "Melatonina", "g"},
        // Reference rows without a registered component
        {"06733", "Oxido de zinco", "g"},
        {"05284", "Lactose anidra", "g"},
    };
    // Returned by const reference to the static vector, which holds the same 38 rows for the whole
    // run.
    return rows;
}

// Returns the 14 quality-control tests, numbered 1 to 14 in list order without gaps; demoTestLinks
// refers to these numbers, and each of the 14 appears in at least one link. Each row holds the
// number, a test name, and the specification text with decimal commas. Test 2 has the most links,
// ten, covering every linked powder except Lactose, Fosfato de cálcio dibásico and Manitol.
const std::vector<DemoTest> &demoTests()
{
    // Test 12's range, 166 °C to 170 °C, is the melting range stated in Manitol's own technical
    // text, and it is linked to Manitol (000009) alone. Test 14 is linked only to Lactose
    // (000001), and test 13 only to Povidona (000014) and Hipromelose (000027). Test 1 is linked
    // to three components: Lactose, Fosfato de cálcio dibásico and Manitol.
    static const std::vector<DemoTest> tests = {
        {1, "Aspecto", "Pó branco ou quase branco, cristalino, inodoro."},
        {2, "Aspecto (pó fino amorfo)",
         "Pó branco, fino, amorfo, leve, untuoso ao tato, isento de partículas estranhas."},
        {3, "Solubilidade", "Facilmente solúvel em água; praticamente insolúvel em etanol e em éter etílico."},
        {4, "Perda por dessecação", "Máximo 5,0% (105 °C, 3 horas)."},
        {5, "pH (solução a 10%)", "Entre 4,0 e 6,5"},
        {6, "Identificação por infravermelho",
         "O espectro de absorção no infravermelho da amostra corresponde ao espectro do padrão de referência."},
        {7, "Granulometria", "Mínimo 90% passa em tamis de 250 µm (malha 60)."},
        {8, "Densidade aparente", "Entre 0,28 e 0,37 g/ml."},
        {9, "Metais pesados", "Máximo 20 ppm"},
        {10, "Resíduo por incineração", "Máximo 0,1%"},
        {11, "Contagem microbiana",
         "Bactérias aeróbias totais: máximo 1000 UFC/g; fungos e leveduras: máximo 100 UFC/g; "
         "ausência de Escherichia coli em 1 g."},
        {12, "Ponto de fusão", "Entre 166 °C e 170 °C"},
        {13, "Viscosidade (solução aquosa a 2%, 20 °C)", "Entre 80% e 120% do valor nominal declarado no rótulo."},
        {14, "Teor de água (Karl Fischer)", "Entre 4,5% e 5,5%"},
    };
    // Returned by const reference. The test numbers are written as plain integers, while component
    // codes elsewhere are strings with leading zeros.
    return tests;
}

// Returns 51 pairs of a component code and a test number, covering 13 components, all from the
// "EXC" group. Each code exists in demoComponents and each number in demoTests, and no pair
// appears twice. The pairs for one component sit together under a comment with its unaccented
// name, but their numbers keep the listed order rather than ascending: Lactose has 1, 3, 6, 14,
// 11.
const std::vector<DemoTestLink> &demoTestLinks()
{
    // Counts per component: Lactose and Talco have five links each; 000006, 000007 and 000041 have
    // three each; the other eight have four each. So 2 × 5 + 3 × 3 + 8 × 4 = 51. Many excipients,
    // such as 000008, 000010 and everything from 000042 on, have no link and so no tests.
    static const std::vector<DemoTestLink> links = {
        // Lactose
        {"000001", 1},
        {"000001", 3},
        {"000001", 6},
        {"000001", 14},
        {"000001", 11},
        // Celulose microcristalina
        {"000002", 2},
        {"000002", 4},
        {"000002", 8},
        {"000002", 9},
        // Amido de milho
        {"000003", 2},
        {"000003", 4},
        {"000003", 5},
        {"000003", 11},
        // Estearato de magnesio
        {"000004", 2},
        {"000004", 4},
        {"000004", 9},
        {"000004", 11},
        // Talco
        {"000005", 2},
        {"000005", 6},
        {"000005", 4},
        {"000005", 9},
        {"000005", 11},
        // Dioxido de silicio coloidal
        {"000006", 2},
        {"000006", 4},
        {"000006", 10},
        // Fosfato de calcio dibasico
        {"000007", 1},
        {"000007", 6},
        {"000007", 9},
        // Manitol
        {"000009", 1},
        {"000009", 3},
        {"000009", 12},
        {"000009", 4},
        // Croscarmelose sodica
        {"000012", 2},
        {"000012", 5},
        {"000012", 4},
        {"000012", 10},
        // Povidona
        {"000014", 2},
        {"000014", 3},
        {"000014", 5},
        {"000014", 13},
        // Hipromelose
        {"000027", 2},
        {"000027", 13},
        {"000027", 4},
        {"000027", 10},
        // Excipiente padrao para capsulas
        {"000033", 2},
        {"000033", 7},
        {"000033", 8},
        {"000033", 11},
        // Celulose microcristalina 101
        {"000041", 2},
        {"000041", 7},
        {"000041", 8},
    };
    // Returned by const reference to the static vector; each pair pairs a string code with an
    // integer number, matching how demoComponents and demoTests write them.
    return links;
}

// Returns five suppliers with codes "0001" to "0005". Each row holds six strings: the code, a full
// name, a short name in upper case without accents, a telephone number, a city and a two-letter
// state. The short name is the field that demoPurchases' third field matches, so two suppliers
// sharing a short name could not be told apart by a purchase.
const std::vector<DemoSupplier> &demoSuppliers()
{
    // All five short names appear in the purchases. The purchase rows marked by their comments add
    // one name in mixed case, which only upper-casing brings back to the first supplier's short
    // name, and one name that is in no row here.
    static const std::vector<DemoSupplier> suppliers = {
        {"0001", "Pharmaquímica Distribuidora Ltda", "PHARMAQUIMICA", "(11) 4002-1234", "São Paulo", "SP"},
        {"0002", "Quimiara Insumos Farmacêuticos Ltda", "QUIMIARA", "(19) 3251-7788", "Campinas", "SP"},
        {"0003", "Sulfarma Comércio de Insumos Ltda", "SULFARMA", "(51) 3342-9087", "Porto Alegre", "RS"},
        {"0004", "Minasfarma Insumos Farmacêuticos S.A.", "MINASFARMA", "(31) 3274-5561", "Belo Horizonte", "MG"},
        {"0005", "Nordeste Química Fina Ltda", "NORQUIMICA", "(81) 3423-6610", "Recife", "PE"},
    };
    // Returned by const reference; the vector outlives every caller.
    return suppliers;
}

// Returns 42 purchase lines in 19 groups. Each line gives, in order: one of "Matriz" or "Filial
// 1", a six-digit number shared by the lines of one group, the supplier's short name, a
// year-month-day date, a quantity, its unit ("g" or "kg"), a price per unit with four decimals, a
// total with two decimals, a component name, and a flag. Lines of one group are adjacent and share
// their first four fields, and the date never decreases down the list.
const std::vector<DemoPurchase> &demoPurchases()
{
    static const std::vector<DemoPurchase> purchases = {
        {"Matriz", "018734", "PHARMAQUIMICA", "2025-01-14", "5000", "g", "0.0420", "210.00", "Lactose", true},
        {"Matriz", "018734", "PHARMAQUIMICA", "2025-01-14", "2000", "g", "0.0580", "116.00",
         "Celulose microcristalina 101", true},
        {"Matriz", "018734", "PHARMAQUIMICA", "2025-01-14", "500", "g", "0.0850", "42.50", "Estearato de magnesio",
         true},

        {"Matriz", "004521", "QUIMIARA", "2025-02-20", "500", "g", "0.2650", "132.50", "Dioxido de silicio coloidal",
         true},
        {"Matriz", "004521", "QUIMIARA", "2025-02-20", "5", "kg", "17.9000", "89.50", "Talco", true},

        {"Filial 1", "018902", "PHARMAQUIMICA", "2025-03-11", "2000", "g", "0.0430", "86.00", "Lactose", true},
        {"Filial 1", "018902", "PHARMAQUIMICA", "2025-03-11", "10", "kg", "11.8000", "118.00", "Amido de milho", true},

        {"Matriz", "000873", "SULFARMA", "2025-04-08", "500", "g", "0.3100", "155.00", "Croscarmelose sodica", true},
        {"Matriz", "000873", "SULFARMA", "2025-04-08", "500", "g", "0.3650", "182.50", "Povidona", true},
        {"Matriz", "000873", "SULFARMA", "2025-04-08", "1000", "g", "0.1050", "105.00", "Manitol", true},

        {"Matriz", "112045", "MINASFARMA", "2025-05-22", "3000", "g", "0.0620", "186.00",
         "Celulose microcristalina 102", true},
        {"Matriz", "112045", "MINASFARMA", "2025-05-22", "2000", "g", "0.0530", "106.00", "Fosfato de calcio dibasico",
         true},
        {"Matriz", "112045", "MINASFARMA", "2025-05-22", "500", "g", "0.1350", "67.50", "Lauril sulfato de sodio",
         true},

        {"Filial 1", "004788", "QUIMIARA", "2025-06-30", "5000", "g", "0.0650", "325.00",
         "Excipiente padrao para capsulas", true},
        {"Filial 1", "004788", "QUIMIARA", "2025-06-30", "2", "kg", "18.2000", "36.40", "TALCO", true},

        {"Matriz", "019377", "PHARMAQUIMICA", "2025-08-05", "10000", "g", "0.0440", "440.00", "LACTOSE", true},
        {"Matriz", "019377", "PHARMAQUIMICA", "2025-08-05", "1000", "g", "0.0880", "88.00", "ESTEARATO DE MAGNESIO",
         true},
        {"Matriz", "019377", "PHARMAQUIMICA", "2025-08-05", "250", "g", "0.2750", "68.75",
         "DIOXIDO DE SILICIO COLOIDAL", true},

        {"Matriz", "006120", "NORQUIMICA", "2025-09-17", "5000", "g", "0.0330", "165.00", "Maltodextrina", true},
        {"Matriz", "006120", "NORQUIMICA", "2025-09-17", "1000", "g", "0.1380", "138.00", "Inulina", true},
        {"Matriz", "006120", "NORQUIMICA", "2025-09-17", "250", "g", "0.3200", "80.00", "Croscarmelose sodica", true},

        {"Filial 1", "113390", "MINASFARMA", "2025-10-28", "5000", "g", "0.0595", "297.50",
         "Celulose microcristalina 101", true},
        {"Filial 1", "113390", "MINASFARMA", "2025-10-28", "20", "kg", "12.1000", "242.00", "Amido de milho", true},

        {"Matriz", "001045", "SULFARMA", "2025-12-03", "2000", "g", "0.1080", "216.00", "Manitol", true},
        {"Matriz", "001045", "SULFARMA", "2025-12-03", "250", "g", "0.3720", "93.00", "Povidona", true},

        // Supplier written in other letter case: still matches the trade name upper-cased
        {"Matriz", "019842", "Pharmaquimica", "2026-01-20", "5000", "g", "0.0450", "225.00", "Lactose", true},

        {"Matriz", "004977", "QUIMIARA", "2026-01-20", "3000", "g", "0.0670", "201.00",
         "Excipiente padrao para capsulas", true},

        // Supplier not registered: no telephone
        {"Filial 1", "000341", "FARMOSUL IMPORTADORA", "2026-02-26", "500", "g", "0.2800", "140.00",
         "Dioxido de silicio coloidal", true},

        // Invoice row missing
        {"Filial 1", "000412", "SULFARMA", "2026-03-05", "500", "g", "0.1100", "55.00", "Manitol", false},

        {"Matriz", "005230", "QUIMIARA", "2026-04-14", "1000", "g", "0.0900", "90.00", "Estearato de magnesio", true},
        {"Matriz", "005230", "QUIMIARA", "2026-04-14", "2000", "g", "0.0640", "128.00", "Celulose microcristalina 102",
         true},
        {"Matriz", "005230", "QUIMIARA", "2026-04-14", "1000", "g", "0.0550", "55.00", "Fosfato de calcio dibasico",
         true},
        {"Matriz", "005230", "QUIMIARA", "2026-04-14", "3", "kg", "18.5000", "55.50", "Talco", true},

        {"Matriz", "007015", "NORQUIMICA", "2026-06-09", "3000", "g", "0.0345", "103.50", "Maltodextrina", true},
        {"Matriz", "007015", "NORQUIMICA", "2026-06-09", "250", "g", "0.1400", "35.00", "Lauril sulfato de sodio",
         true},
        {"Matriz", "007015", "NORQUIMICA", "2026-06-09", "500", "g", "0.1420", "71.00", "Inulina", true},

        {"Matriz", "114872", "MINASFARMA", "2026-08-18", "5000", "g", "0.0610", "305.00",
         "Celulose microcristalina 101", true},
        {"Matriz", "114872", "MINASFARMA", "2026-08-18", "10", "kg", "12.4000", "124.00", "AMIDO DE MILHO", true},

        {"Filial 1", "020511", "PHARMAQUIMICA", "2026-10-07", "1000", "g", "0.1120", "112.00", "Manitol", true},
        {"Filial 1", "020511", "PHARMAQUIMICA", "2026-10-07", "5000", "g", "0.0685", "342.50",
         "Excipiente padrao para capsulas", true},
        {"Filial 1", "020511", "PHARMAQUIMICA", "2026-10-07", "500", "g", "0.3250", "162.50", "Croscarmelose sodica",
         true},

        // Invoice row missing: the newest lactose purchase is not listed
        {"Matriz", "005912", "QUIMIARA", "2026-11-19", "10000", "g", "0.0460", "460.00", "Lactose", false},
    };
    // Some of the newest prices equal the components' sixth values. The newest Lactose line with
    // the flag set costs 0.0450, as in 000001, while the later line with the flag off has 0.0460.
    // The newest Amido de milho and Talco lines, at 12.4000 and 18.5000 per kg, equal those values
    // in 000003 and 000005, and the newest Estearato de magnesio line, 0.0900, equals 000004's.
    return purchases;
}

// Returns 27 help pages, each a title, a page number and a text in Portuguese. Pages sharing a
// title are adjacent and numbered from 1 without gaps, so a title with several pages reads in list
// order. Titles are upper case with accents, except "ITENS ASSOCIADOS - Preenchimento dos campos".
// Any lookup by title has to match these strings exactly, including case, accents and the
// description-field title as written.
const std::vector<DemoManualPage> &demoManualPages()
{
    // The texts carry worked figures that agree with one another and with the data. 45,00 per
    // kilogram, sold by the gram, gives 0,0450; 0,0450 × 3,5 = 0,1575; 10,0000 × 2,5 / 1000 =
    // 0,0250. The densities quoted for lactose and corn starch, 0,60 and 0,55, are the ninth
    // values of 000001 and 000003. The first NAVEGADOR page lists the buttons in the order the
    // navigator test checks, and the storage sentence in the FICHA TÉCNICA page closes most
    // components' technical texts.
    static const std::vector<DemoManualPage> pages = {
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 1,
         "Esta tela mantém o cadastro dos excipientes usados no enchimento de cápsulas e em outras "
         "formulações. Cada excipiente tem código, descrição, custo, multiplicador, unidades de estoque "
         "e de venda, fatores e densidade. O preço de venda é calculado automaticamente a partir do "
         "custo, do multiplicador e do divisor de unidade. Use o navegador no alto da tela para "
         "percorrer, incluir, alterar e excluir registros. Toda gravação vai imediatamente para o banco "
         "de dados: não existe um botão Salvar separado."},
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 2,
         "Os botões da lateral abrem os painéis de apoio do excipiente atual: Sinônimos (outros nomes "
         "pelos quais ele é conhecido), Itens Associados (componentes que acompanham o excipiente, com "
         "percentual), Incompatíveis (substâncias que não podem ser misturadas com ele), Ficha Técnica "
         "(texto livre com descrição, função e armazenamento), Tabela (lista de todos os excipientes) e "
         "Ultima Compra (histórico de compras do excipiente). Enquanto um painel está aberto os demais "
         "botões ficam desabilitados; feche o painel para voltar à tela principal."},
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", 3,
         "O botão Especificações para o C.Q. mostra os ensaios de controle de qualidade ligados ao "
         "excipiente, com a especificação que cada lote deve atender. Para incluir ensaios clique em "
         "Adicionar: o editor de especificações é aberto e os ensaios incluídos aparecem na lista em "
         "poucos segundos. Para retirar um ensaio, clique com o botão direito sobre ele e escolha "
         "Excluir esta especificação. Clique com o botão direito em qualquer campo e escolha Ajuda para "
         "ler a página do manual correspondente."},

        {"NAVEGADOR", 1,
         "O navegador é a barra de botões no alto do cadastro. Da esquerda para a direita: primeiro "
         "registro, registro anterior, próximo registro, último registro, incluir, excluir, editar, "
         "gravar, cancelar e atualizar. Ao incluir, o sistema gera o próximo código livre e posiciona o "
         "cursor na descrição. Ao gravar, o registro é conferido (descrição e código não podem ficar em "
         "branco) e enviado na hora ao banco de dados."},
        {"NAVEGADOR", 2,
         "Cuidado ao excluir: ao excluir um excipiente, o sistema apaga também os seus sinônimos, itens "
         "associados e substâncias incompatíveis. As compras registradas não são apagadas. Se você "
         "começou a alterar um registro por engano, use o botão cancelar antes de gravar: os valores "
         "anteriores voltam para a tela."},

        {"MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃ", 1,
         "Digite o nome do excipiente como aparece na literatura, com até 40 caracteres. O sistema "
         "grava o nome sempre na mesma forma: primeira letra maiúscula, demais minúsculas e sem acentos "
         "(por exemplo, ESTEARATO DE MAGNÉSIO fica Estearato de magnesio). Depois de Vitamina a letra "
         "seguinte fica maiúscula (Vitamina C). Um nome que começa com letra acentuada, como Ácido "
         "cítrico, fica com a primeira letra minúscula: acido citrico."},
        {"MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃ", 2,
         "Ao sair do campo, se o excipiente ainda não tem código DCB e a descrição é exatamente igual a "
         "uma descrição da lista DCB, o código é preenchido e o registro é gravado automaticamente. Para "
         "consultar a lista DCB dê um duplo clique no rótulo Descrição: digite o início do nome, tecle "
         "Enter para ir à lista e clique em Usar Código DCB."},

        {"CÓDIGO", 1,
         "O código identifica o excipiente em todo o sistema (fórmulas, compras, ensaios de controle de "
         "qualidade). Ele é gerado automaticamente ao incluir um novo registro, com seis dígitos, "
         "usando o próximo número livre. Não é necessário digitá-lo e não se recomenda alterá-lo depois "
         "que o excipiente já foi usado em fórmulas."},

        {"CUSTO UNITÁRIO R$", 1,
         "Informe o custo em reais de uma unidade de estoque do excipiente, com até quatro casas "
         "decimais. Exemplo: lactose comprada a R$ 45,00 o quilo e controlada em gramas tem custo "
         "0,0450. O valor mínimo aceito é 0,0001; um valor menor ou igual a zero é recusado com uma "
         "mensagem e o cursor volta ao campo."},
        {"CUSTO UNITÁRIO R$", 2,
         "Ao sair do campo o preço de venda é recalculado: custo unitário multiplicado pelo "
         "multiplicador e dividido pelo divisor de unidade. Este campo só pode ser visto e alterado "
         "por usuários com acesso financeiro; para os demais o cursor pula para a unidade de estoque."},

        {"MULTIPLICADOR", 1,
         "O multiplicador é o índice aplicado sobre o custo para formar o preço de venda. Exemplo: custo "
         "0,0450 e multiplicador 3,5 dão preço de venda 0,1575 por unidade. Valores usuais para "
         "excipientes ficam entre 2,5 e 5. Ao sair do campo o preço de venda é recalculado. Somente "
         "usuários com acesso financeiro alteram este campo."},

        {"DIVISOR DE UNIDADE", 1,
         "O divisor converte o custo da unidade de estoque para a unidade de venda. Use 1 quando as "
         "duas unidades têm o mesmo valor de referência e 1000 quando, por exemplo, o estoque é "
         "controlado em quilos e a venda em gramas. Um novo excipiente começa com divisor 1. O preço "
         "de venda é recalculado ao sair do campo; com divisor zero o preço não é alterado."},

        {"VALOR UNITÁRIO DE VENDA", 1,
         "Preço de venda de uma unidade do excipiente, calculado pelo sistema: custo unitário vezes "
         "multiplicador, dividido pelo divisor de unidade, com quatro casas decimais. Exemplo: custo "
         "10,0000, multiplicador 2,5 e divisor 1000 dão 0,0250. Usuários com acesso financeiro podem "
         "digitar o valor diretamente, mas ele será recalculado quando custo, multiplicador ou divisor "
         "forem alterados."},

        {"UNIDADE", 1,
         "Escolha a unidade em que o excipiente é controlado no estoque: g, kg, mg, ml, L, un etc. Ao "
         "sair do campo a unidade de venda é ajustada: para estoque em ml ou L a venda passa a ml "
         "quando estava vazia ou em mg; para estoque em g ou kg a venda passa a mg quando estava "
         "vazia, em ml ou em L. Tecle F1 sobre o campo para abrir esta ajuda."},

        {"UNIDADE DE VENDA", 1,
         "Unidade em que o excipiente é cobrado na fórmula. Para pós o usual é mg; para líquidos, ml. "
         "O sistema sugere a unidade de venda ao sair da unidade de estoque, mas você pode trocá-la "
         "livremente. Lembre de ajustar o divisor de unidade quando a unidade de venda for diferente "
         "da unidade de estoque."},

        {"DENSIDADE", 1,
         "Densidade aparente do pó em g/ml, usada no cálculo do volume de excipiente necessário para "
         "completar a cápsula. Exemplos: lactose 0,60; celulose microcristalina 0,30; amido de milho "
         "0,55. Se o campo ficar vazio o sistema grava 1. Meça a densidade de cada lote novo em "
         "proveta de 100 ml sempre que possível."},

        {"FATOR DE CORREÇÃO", 1,
         "Fator de correção de referência do excipiente (teor, umidade ou diluição). Para a maioria dos "
         "excipientes o fator é 1. Se o campo ficar vazio ou com zero, o sistema grava 1 ao sair do "
         "campo. Ao sair do campo o preço de venda também é recalculado."},

        {"PESQUISAR", 1,
         "Clique em Pesquisar, digite o início do nome do excipiente e tecle Enter. Se apenas um "
         "excipiente começar pelo texto digitado ele passa a ser o atual; se houver vários, abre-se a "
         "lista das opções mais próximas para escolher com Enter. Maiúsculas e acentos são tratados "
         "como no cadastro: digitar lact encontra Lactose."},
        {"PESQUISAR", 2,
         "Quando nenhum nome começa pelo texto digitado, a pesquisa procura nos sinônimos: digitar "
         "Aerosil encontra Dioxido de silicio coloidal. Se nada for encontrado aparece uma mensagem e a "
         "caixa de pesquisa continua aberta para corrigir o texto. Tecle Esc, ou Enter com a caixa "
         "vazia, para fechar a pesquisa."},

        {"SINÔNIMOS", 1,
         "Cadastre aqui os outros nomes pelos quais o excipiente é conhecido: nomes comerciais (Aerosil, "
         "Avicel PH 101), nomes populares (Maisena) ou nomes químicos. Digite o sinônimo e tecle Enter "
         "para gravar. O sinônimo é gravado na mesma forma das descrições: primeira letra maiúscula e "
         "sem acentos."},
        {"SINÔNIMOS", 2,
         "Um sinônimo não pode ser igual ao nome de um componente já cadastrado: nesse caso o sistema "
         "avisa e apaga a linha. Para excluir um sinônimo use Ctrl+Delete sobre a linha e confirme. Ao "
         "fechar o painel as linhas em branco são removidas. Os sinônimos são usados na pesquisa e nos "
         "painéis de itens associados e incompatíveis."},

        {"ITENS ASSOCIADOS", 1,
         "Itens associados são componentes que devem acompanhar o excipiente na fórmula, com um "
         "percentual. Exemplo: ao usar Excipiente padrão para cápsulas com um ativo muito "
         "higroscópico, associe Dioxido de silicio coloidal a 1%. O percentual pode ser aplicado sobre "
         "Tudo (o total da fórmula) ou sobre o Componente. Tecle F1 na grade para ler como preencher "
         "os campos."},

        {"ITENS ASSOCIADOS - Preenchimento dos campos", 1,
         "Na coluna da substância digite o nome do item e tecle Enter. O sistema procura primeiro nos "
         "sinônimos e depois nos nomes dos componentes; se encontrar, completa o nome cadastrado, a "
         "unidade e o código. Se não encontrar, mostra a lista dos excipientes de nome mais próximo "
         "para você escolher."},
        {"ITENS ASSOCIADOS - Preenchimento dos campos", 2,
         "Em seguida informe a quantidade em percentual (por exemplo 1 para 1%) e escolha em Aplicar "
         "sobre: Tudo, para calcular sobre o peso total da fórmula, ou Componente, para calcular sobre "
         "a quantidade do excipiente. Cada linha é gravada ao sair dela. Linhas sem substância são "
         "removidas ao fechar o painel."},

        {"INCOMPATÍVEIS", 1,
         "Liste as substâncias que não podem ser manipuladas junto com este excipiente. Exemplo: "
         "Fosfato de calcio dibasico é incompatível com tetraciclinas; Estearato de magnesio com ácido "
         "acetilsalicílico. Digite o nome ou um sinônimo e tecle Enter; o sistema completa o nome "
         "cadastrado. O próprio excipiente e os itens de revenda não podem ser informados."},

        {"FICHA TÉCNICA", 1,
         "A ficha técnica é um texto livre com as informações do excipiente: descrição física, função "
         "na formulação, faixa de uso, cuidados de manipulação e condições de armazenamento (por "
         "exemplo: Conservar em recipiente bem fechado, ao abrigo da luz e umidade). Digite ou cole o "
         "texto e clique em Salvar para gravar."},

        {"IDENTIFICAÇÃO DO USUÁRIO", 1,
         "Digite o seu nome de usuário e a sua senha, cadastrados pelo administrador do sistema, e "
         "tecle Enter. O cadastro só é liberado para usuários com direito de acesso a ele. Os campos de "
         "custo e preço só aparecem para usuários com acesso financeiro. Ao entrar, a estação de "
         "trabalho fica marcada como em uso pelo seu usuário."},
    };
    // Returned by const reference. Each text is one string built from adjacent literals that are
    // joined together, and none of them contains a line break, unlike the components' technical
    // texts.
    return pages;
}
