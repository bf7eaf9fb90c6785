/*
 * These are the help subjects that the register's controls pass to ContextHelp as narrow string
 * constants, one per control or part, each matching the manual's stored subject character for
 * character.
 */
#pragma once
// The manual's subjects of the register's controls, as the manual database
// stores them (ASSUNTO of TUTORIAL), compared exactly. A subject longer than
// a HelpSubject holds is kept cut.
namespace HelpSubjects {
// At 38 characters it fits within a HelpSubject unchanged.
inline const char *const Register = "CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS";
inline const char *const Navigator = "NAVEGADOR";
// This one is 44 characters, so setHelpSubject's cut to HelpSubjectLength (43) drops its final
// letter, and the stored subject must match the cut text.
inline const char *const Description = "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO";
inline const char *const Code = "CÓDIGO";
inline const char *const UnitCost = "CUSTO UNITÁRIO R$";
inline const char *const Multiplier = "MULTIPLICADOR";
inline const char *const UnitDivisor = "DIVISOR DE UNIDADE";
inline const char *const SalePrice = "VALOR UNITÁRIO DE VENDA";
inline const char *const MinimumStock = "ESTOQUE MÍNIMO";
inline const char *const MaximumStock = "ESTOQUE MÁXIMO";
inline const char *const CorrectionFactor = "FATOR DE CORREÇÃO";
inline const char *const Density = "DENSIDADE";
inline const char *const FixedCost = "CUSTO FIXO";
inline const char *const StockUnit = "UNIDADE";
inline const char *const SaleUnit = "UNIDADE DE VENDA";
inline const char *const DetailExcipient = "DETALHA EXCIP";
inline const char *const PriceParameters = "USAR PARÂMETROS DE FORMAÇÃO DE PRECO";
inline const char *const TechnicalSheet = "FICHA TÉCNICA";
inline const char *const Search = "PESQUISAR";
inline const char *const Table = "TABELA";
inline const char *const Close = "FECHAR - Cad. Matérias Primas";
inline const char *const AssociatedItems = "ITENS ASSOCIADOS";
inline const char *const Incompatible = "INCOMPATÍVEIS";
inline const char *const Synonyms = "SINÔNIMOS";
inline const char *const SearchText = "PESQUISAR DESCRIÇÃO";
inline const char *const ClosestOptions = "OPÇÕES MAIS PRÓXIMAS";
// This one is exactly 43 characters long, so it is kept whole.
inline const char *const AssociatedItemsGrid = "ITENS ASSOCIADOS - Preenchimento dos campos";
inline const char *const Login = "IDENTIFICAÇÃO DO USUÁRIO";
} // namespace HelpSubjects
