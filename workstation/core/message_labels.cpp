/*
 * Builds a table of message texts once, from a constant list compiled into the program, and then
 * answers look-ups in it by name. The constructor converts the list to Windows-1252 and fills
 * labels_, which the other methods search from the front. SetText changes a text in place, and no
 * method adds or removes an entry, so the set of names and their order are fixed once the table is
 * built. Shared gives callers one common instance, so a text replaced there is what later look-ups
 * through it return.
 */
#include "workstation/core/message_labels.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace tavo::core {
namespace {

// One row of the constant list. It holds plain pointers to string literals, so the list can be
// constexpr; the constructor copies both into strings the table owns.
struct DesignedLabel {
    // The key that callers look up, compared byte for byte, so upper and lower case differ. It
    // must be unique in the list: the searches stop at the first match, and a second row with the
    // same name could be neither read nor replaced.
    const char* name;
    // Any "%s" or "%d" in the text is ordinary characters to this table. Text("LblPuertoNoExiste")
    // gives "No existe el puerto serie %s" as it stands, and the caller fills in the device. The
    // number and order of these marks are therefore part of what a caller relies on when a text is
    // reworded.
    const char* utf8Text;
};

// Designed texts, in label order. Written here in UTF-8 for the editor's
// sake and turned into Windows-1252 bytes once, when the table is built.
constexpr DesignedLabel kDesigned[] = {
    {"LblCancelarCierreModem", "No se puede cerrar el programa mientras\\npermanezca la linea telefónica abierta."},
    {"LblLlamaAhora", "En la configuración del puerto RS tiene seleccionado trabajar con módem\\n¿Quiere realizar la llamada en este momento?"},
    {"LblModemFinalizado", "Conexión telefónica finalizada"},
    {"LblModemListo", "Módem listo"},
    {"LblModemColgado", "Se ha cortado la conexión telefónica"},
    {"LblModemConectado", "No se puede desactivar esta opción mientras la linea telefonica sigua abierta"},
    {"LblModemPinError", "Código PIN incorrecto"},
    {"LblModemPinOk", "Código PIN enviado con exito"},
    {"LblModemPuk", "El modém bloqueado, necesita código PUK"},
    {"LblModemNoPin", "El modém no necesita PIN"},
    {"LblModemNoResp", "El modém no responde"},
    {"LblLlamadaCancelada", "Se ha cancelado la llamada telefónica"},
    {"LblRespError", "Respuesta del módem incorrecta"},
    {"LblNoAnswer", "El módem remoto no responde"},
    {"LblBusy", "El módem remoto comunica"},
    {"LblNoDialTone", "No se encuentra el tono de llamada"},
    {"LblNoCarrier", "No se ha encontrado módem remoto"},
    {"LblReintentar", "¿Desea volver a intentarlo?"},
    {"LblErrorModem", "El módem responde error"},
    {"LblNoModem", "No se detecta la presencia del módem"},
    {"LblNoNumTel", "Falta el número de teléfono"},
    {"LblCancelarCierre", "No puede cerrar la aplicación TAVOvisual por tener\\nalguna herramienta actualmente activada."},
    {"LblEPHC2", "Antes de compilar y enviar el fichero debe ser guardado\\n¿Quiere guardar las modificaciones realizadas?"},
    {"LblIntervaloIncorrecto", "Intervalo entre registro inicial i final "},
    {"LblECP", "Error al compilar el programa"},
    {"LblEEP", "Error al Enviar el programa"},
    {"LblIntentandoAbrirBD", "Intentando abrir la BASE DE DATOS..."},
    {"Label3", "Nombre con el que quiere guardar la base de datos (sin extensión)"},
    {"LblNomFitNoVal", "Debe introducir un destino de fichero valido"},
    {"LblNumFitNoVal", "Debe inroducir un número de fichero válido (0-9)"},
    {"LblNumFitARec", "Número del fichero a recuperar"},
    {"LblErrorQueMesVaCostar", "ERROR. Verifique el número de periférico, el modelo."},
    {"LblMasDe3", "Se han producido más de 3 errores seguidos en la monitorización de esta ventana"},
    {"LblPlantillaIntocable", "la plantilla que está tratando es una plantilla de formato fijo, introduzca el nombre de la plantilla con la que quiere guardar la vista"},
    {"LblSeAgElTiMo", "Se agotó el tiempo de espera para la sincronización de los módems."},
    {"LblEsAPuElPl", "Está a punto de eliminar la plantilla"},
    {"LblSePasaProTe", ". Se pasa al próximo telegrama "},
    {"LblReintentos", " Reintentos Si cierra esta ventana, se parará la comunicación"},
    {"LblRespuestaIncorrecta", "Se ha recibido una respuesta incorrecta del PLC"},
    {"LblSeRecibio", " se recibió :"},
    {"LblErrProtoTAVO", "    Respuesta de error del protocolo TAVOBUS en un mensaje de lectura. Se envió "},
    {"LblSeDeberiaHaRe", "    se debería haber recibido :"},
    {"LblSeHaReci", "- Error de CheckSUM, se ha recibido :"},
    {"LblTeleIncom", "    Error de bytes recibidos. telegrama incompleto"},
    {"LblNoRespoTrama", "    el PLC no ha respondido a la siguiente trama: "},
    {"LblAgotoTiempo", "Se agotó el tiempo de respuesta del PLC, se reintenta la comunicación"},
    {"LblEAIAP", "Error al intentar abrir: "},
    {"LblDeAsNuPe", "Debe asignar un número de periférico"},
    {"LblFaTiVe", "Falta título de la ventana"},
    {"LblSeUnNoEsUnNu", "Hay que seleccionar un nombre o escribir uno nuevo"},
    {"LblErrAlCarTAVOVDef", "Error al cargar TAVOvisualDEF.INI"},
    {"LblPTPC", "click en aceptar para continuar"},
    {"LblEPMI", "El Puerto que define en TAVOvisual.INI está ocupado por otra aplicación"},
    {"LblEPYEA", "El Puerto ya está abierto.(revise parámetros de configuración del puerto"},
    {"LblNSHETS", "No se ha encontrado el archivo TSET en el directorio especificado en TAVOvisual.INI"},
    {"LblPNE", "Fin de la búsqueda"},
    {"LblDEEPAM", "Desea enviar el programa al tavo ?"},
    {"LblEPHC", "El PRG ha cambiado, ¿ quiere grabar los cambios ?"},
    {"LblDDCII", "Datos de configuración inicial incorrectos. contacte con su proveedor o con QUENZA (soporte@quenza.example)"},
    {"LblFitIdiomaNo", "El fichero de IDIOMA no se encuentra (Verifique desde parámetros.)"},
    {"LblNSHETCTS", "No se ha encontrado el archivo TCOMP o TSEND en el directorio especificado en TAVOvisual.INI"},
    {"LblPATHModificado", "Ha sido necesario modificar el PATH del Autoexec, para que tenga efecto el nuevo PATH debería rerrancar la máquina"},
    // Texts of this system's own checks, after the designed ones; those that
    // name a device or file carry it as "%s".
    {"LblNomPrgNoValido", "El TAVO ha devuelto un nombre de programa no válido: "},
    {"LblRespNoCorresponde", "    La respuesta no corresponde a la trama enviada. Se envió "},
    {"LblNoSeGrabaConv", "No se puede grabar la conversación: "},
    {"LblLineasNoValidas", "Líneas de la plantilla no válidas:"},
    {"LblFaltaModelo", "Debe elegir un modelo"},
    {"LblFaltaTipoRegistro", "Debe elegir un tipo de registro"},
    {"LblPuertoNoExiste", "No existe el puerto serie %s"},
    {"LblPuertoSinPermiso", "Sin permiso para usar %s: el usuario debe pertenecer al grupo dialout (y volver a iniciar la sesión)"},
    {"LblPuertoNoSerie", "%s no es un puerto serie"},
    {"LblPuertoParametros", "El puerto %s no admite los parámetros de configuración"},
    {"LblPuertoNoAbre", "No se puede abrir el puerto %s"},
    {"LblPuertoPerdido", "El puerto %s ha desaparecido (desconectado o cerrado por el otro extremo)"},
    {"LblPuertoCerrado", "El puerto no está abierto"},
    {"LblPerifNoValido", "No se ha enviado la orden: active antes la ventana de monitorización del TAVO (el periférico debe ser un número de dos cifras)."},
    {"LblNoSeGrabaIdioma", "No se puede escribir el fichero de idioma: "},
    {"LblNoEsPrg", "%s no es un programa (.PRG): solo se pueden compilar y enviar programas"},
    {"LblPrgNoEncontrado", "No se encuentra el programa %s"},
    {"LblPrgNoLegible", "No se puede leer el programa %s"},
    // Failures worded where they are shown; "%s" is the file, device or
    // value the failure names, "%d" an error number.
    {"LblFicheroNoEncontrado", "No se encuentra el fichero %s"},
    {"LblFicheroSinPermiso", "No tiene permiso para usar el fichero %s"},
    {"LblDiscoLleno", "El disco está lleno: no cabe el fichero %s"},
    {"LblFicheroError", "Error en el fichero %s (código %d)"},
    {"LblNoSeGuarda", "No se ha guardado: "},
    {"LblNoSeElimina", "No se ha eliminado la plantilla: "},
    {"LblPuertoNumeroNoValido", "Número de puerto no válido: %s"},
    {"LblParametrosNoValidos", "Parámetros del puerto no válidos: \"%s\""},
    {"LblFlujoNoValido", "Control de flujo no válido: %s"},
    {"LblPuertoYaAbierto", "El puerto %s ya está abierto"},
    {"LblPuertoOcupado", "El puerto %s está ocupado por otra aplicación"},
    {"LblTipoNoCoincidente", "Tipo no coincidente: \"%s\" - 13"},
    {"LblNoSeCargaImagen", "No se puede cargar la imagen %s - 481"},
    {"LblDesbordamiento", "Desbordamiento (6) en %s, línea %d: %s"},
    {"LblNoSeImprime", "No se puede imprimir %s"},
    {"LblHerramientaNoArranca", "No se puede iniciar el programa %s (buscado en la carpeta %s)"},
    // What the link window shows; the recording of the dialogue keeps the
    // designed Spanish texts whatever the language.
    {"LblTavoNoResponde", " (El TAVO no responde !!)"},
    {"LblErrInterrupcion", "Se ha recibido una interrupción."},
    {"LblErrEsperaCTS", "Tiempo de espera CTS."},
    {"LblErrEsperaDSR", "Tiempo de espera DSR."},
    {"LblErrTrama", "Error de trama"},
    {"LblErrDatosPerdidos", "Datos perdidos."},
    {"LblErrEsperaCD", "Tiempo de espera CD (RLSD)."},
    {"LblErrDesbordamiento", "Desbordamiento del búfer de recepción."},
    {"LblErrParidad", "Error de paridad."},
    {"LblErrBuferLleno", "Búfer de transmisión lleno."},
    {"LblErrDCB", "Error inesperado al recibir DCB"},
};

// Text returns a reference, so its answer for an unknown name needs an object that outlives the
// call. Being const and shared by every failed look-up, it stays empty.
const std::string kUnknown;

}  // namespace

// Name and text of a row go into the table together, so Has is true for every designed name from
// the start, before any language file has been applied.
MessageLabels::MessageLabels() {
    // The final size is known, so one allocation is enough. The vector does not grow after this
    // constructor, which keeps the Label objects at the same addresses for as long as the table
    // lives.
    labels_.reserve(std::size(kDesigned));
    // Only the text is converted; the name is copied as it is. Accented letters shrink from two
    // bytes to one: "Módem listo" is 12 bytes in UTF-8 and 11 in Windows-1252, because "ó" goes
    // from C3 B3 to F3. Lengths measured on the literals above therefore don't hold for the stored
    // texts.
    for (const auto& d : kDesigned) labels_.push_back({d.name, platform::Utf8ToCp1252(d.utf8Text)});
}

// The reference points into the table itself. It stays bound to the label, so a later SetText for
// the same name shows through it, while a character pointer taken from it earlier may no longer be
// valid. Copy the string if the old wording must survive a language change.
const std::string& MessageLabels::Text(std::string_view name) const {
    auto it = std::find_if(labels_.begin(), labels_.end(), [&](const Label& l) { return l.name == name; });
    // An unknown name is not reported here. The result looks the same as a label whose text was
    // set to empty, so a caller that must tell the two apart asks Has.
    return it == labels_.end() ? kUnknown : it->text;
}

// The new text is stored unconverted, so the caller must already have it in Windows-1252; UTF-8
// passed here would show two wrong characters for each accented letter. An empty text is accepted
// and replaces the old one like any other.
bool MessageLabels::SetText(std::string_view name, std::string text) {
    auto it = std::find_if(labels_.begin(), labels_.end(), [&](const Label& l) { return l.name == name; });
    // A name that isn't in the table is refused instead of added, so a misspelt entry leaves the
    // table unchanged and the caller learns of it from the result.
    if (it == labels_.end()) return false;
    // The text was taken by value, so it can be moved into the label without a second copy. The
    // designed wording is not kept beside it: this table can't go back to it by itself.
    it->text = std::move(text);
    return true;
}

// Looks at the name alone, so a label with an empty text still counts as present.
bool MessageLabels::Has(std::string_view name) const {
    return std::any_of(labels_.begin(), labels_.end(), [&](const Label& l) { return l.name == name; });
}

// Returns copies, so the list stays valid whatever happens to the table afterwards. The order is
// that of the constant list, and replacing texts doesn't disturb it.
std::vector<std::string> MessageLabels::Names() const {
    std::vector<std::string> names;
    names.reserve(labels_.size());
    for (const Label& l : labels_) names.push_back(l.name);
    return names;
}

// The table is built on the first call, not at program start, so code that runs early still gets a
// complete one. The language guarantees that this happens once even if two threads make the first
// call together; that guarantee covers the construction, not later changes through SetText.
MessageLabels& MessageLabels::Shared() {
    static MessageLabels labels;
    return labels;
}

}  // namespace tavo::core
