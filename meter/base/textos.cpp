/*
 * Turns a number, with optional placeholder and value pairs, into the text shown to the user. The
 * texts sit in one constant table, searched by halving, which works only while the numbers rise; a
 * compile-time check enforces that order. TextoRecurso finds the entry, converts the values
 * through textoDeValor and copies the text once while filling the placeholders. The two functions
 * at the end map small codes onto runs of the table and refuse codes outside them. Nothing here is
 * modified at run time, and the one outside influence is the default locale, read anew for each
 * value.
 */
#include "base/textos.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// A plain aggregate, so the table can be built and checked at compile time. The pointer refers to
// a string literal, which lives as long as the program, so nobody frees it.
struct Texto {
    int numero;
    const char *texto; // UTF-8
};

// The whole table, sorted by number. "|1" to "|5" are filled by the caller.
// clang-format off
constexpr Texto tabla[] = {
    {200, "Acerca de Telvora"},
    {201, "Telvora Versión |1 (|2 bits) para Windows"},
    {204, "Para obtener más Información:"},
    {230, "Aceptar"},
    {231, "Cancelar"},
    {232, "Ayuda"},
    {600, "Consejo del día"},
    {601, "Si&guiente"},
    {602, "&Anterior"},
    {603, "&Ver los consejos cada vez que se inicie el programa"},
    {604, "Sabía que..."},
    {610, "15"},
    {611, "|1 puede permanecer siempre visible en pantalla encima del resto de las ventanas. Para ello puede pulsar el botón Siempre Visible de la Barra de Herramientas"},
    {612, "Puede realizar conexiones a Internet e Infovía con |1. Para ello utilice el Asistente de conexiones y seleccione una conexión de Acceso telefónico a redes"},
    {613, "Puede situar el Mini-Icono de |1 en la parte derecha de la barra de tareas (junto al reloj). Para ello vaya a las opciones de pantalla y seleccione Mini-Icono de la lista Iniciar como"},
    {614, "Puede actualizar los archivos LOG cada vez que se facture un paso y evitar pérdidas de información"},
    {615, "Puede obtener ayuda para cada parte de |1 haciendo clic en el botón de la parte superior derecha de cada ventana (en forma de ?)"},
    {616, "Puede deshabilitar el control que realiza |1 aunque esté cargado. Para ello seleccione Deshabilitar del menú Opciones"},
    {617, "Puede hacer que |1 se convierta en una Barra Flotante en la pantalla con información de la llamada que esté efectuando y que puede trasladarla con el puntero del ratón donde desee"},
    {618, "Puede emitir un aviso sonoro (tipo WAV) cada vez que se conecte y se desconecte. Y también cuando transcurra un tiempo determinado. Para ello acceda a las opciones de pantalla"},
    {619, "Puede cargar programas cuando establezca una conexión de Acceso telefónico a redes. Para ello acceda a las opciones de pantalla y haga clic con el botón derecho del ratón sobre la lista de programas"},
    {620, "Puede discriminar llamadas con una duración inferior a un tiempo determinado. Para ello acceda a las Opciones Generales"},
    {621, "Puede controlar las llamadas que efectúe a un BBS mediante módem"},
    {622, "|1 incorpora un Marcador telefónico que le permite efectuar llamadas de voz"},
    {623, "Puede obtener un menú haciendo clic con el botón derecho del ratón sobre el Mini-Icono de |1 en la Barra de Tareas, junto al reloj de Windows"},
    {624, "Puede utilizar menús de contexto en gran parte de |1, accesibles haciendo clic con el botón derecho del ratón"},
    {625, "Puede controlar una llamada de Acceso telefónico a redes efectuada por otro programa distinto a |1"},
    {720, "Asistente para nueva Conexión |1"},
    {721, "< &Atrás"},
    {722, "Si&guiente >"},
    {723, "&Finalizar"},
    {724, "Número de Teléfono:"},
    {725, "Tarifa:"},
    {726, "Archivo Log:"},
    {727, "Tipo de Conexión"},
    {731, "Acceso Telefónico a Redes"},
    {732, "BBS"},
    {733, "Voz"},
    {734, "Fax"},
    {741, "Asistente para Conexiones"},
    {742, "Este asistente le ayudará a crear una nueva conexión para que Telvora controle sus llamadas.\n\nPulse Siguiente para continuar."},
    {743, "Tipo de Conexión"},
    {744, "Seleccione el tipo de conexión que desea crear."},
    {745, "Periodo y Log"},
    {746, "Indique el inicio y la duración del periodo de facturación y el archivo log donde se anotarán las llamadas.\n\nPulse Finalizar para crear la conexión."},
    {747, "Nombre de la Conexión"},
    {748, "Seleccione la conexión de Acceso telefónico a redes que desea controlar, o pulse Nuevo... para crear una, y elija su tarifa."},
    {749, "Escriba el nombre de la nueva conexión y elija su tarifa. Para una conexión de voz, escriba también el número de teléfono."},
    {780, "Nombre:"},
    {781, "Conexión de Acceso telefónico a redes:"},
    {782, "Esta Conexión ya existe.\nSeleccione o escriba un nombre distinto"},
    {801, "Telvora version |1              Archivo de Control de Llamadas Telefonicas"},
    {802, "Usuario...............: |1"},
    {803, "Total Pasos...........:                       Periodo:             -"},
    {804, "Total Llamadas........:"},
    {805, "Tiempo Conexion.......:"},
    {806, "Importe Total.........:"},
    {807, "Conexion    Tarifa          Fecha     Inicio   Final   Duracion Pasos   Importe"},
    {850, "Conectar a |1"},
    {851, "Escriba el nombre del usuario y contraseña"},
    {852, "&Nombre:"},
    {853, "&Contraseña:"},
    {854, "&Editar la Conexión..."},
    {855, "&Guardar contraseña"},
    {900, "Conectando con |1"},
    {902, "&Detalles >>"},
    {903, "<< &Detalles"},
    {904, "El equipo no está recibiendo respuesta desde el módem.|1Cerciórese de que el módem esté enchufado y, si fuera necesario, apáguelo y vuelva encenderlo."},
    {905, "No es posible establecer la conexión de |1.|2Compruebe la configuración.|3Error |4: |5"},
    {906, "Acceso telefónico a redes"},
    {907, "Desconectando..."},
    {908, "Estado: |1"},
    {951, "Información de la Conexión |1"},
    {952, "Dispositivo:"},
    {953, "Tipo de Dispositivo:"},
    {954, "Estado de la Conexión:"},
    {955, "Estación de Trabajo:"},
    {956, "Dirección IP:"},
    {957, "Dirección IPX:"},
    {958, "Núm. Adaptador (LANA):"},
    {959, "Velocidad:"},
    {1001, "Conectar"},
    {1002, "Desconectar"},
    {1003, "Iniciar"},
    {1004, "Parar"},
    {1005, "Marcar"},
    {1006, "¿Realmente desea eliminar la Conexión |1 de la Lista?"},
    {1007, "Habilitar"},
    {1008, "Deshabilitar"},
    {1009, "Actualmente se está controlando una llamada.\n\n¿Desea realmente Cerrar |1?"},
    {1010, "Han transcurrido |1 minutos desde que se inicio la llamada telefónica"},
    {1101, "&Tarifa:"},
    {1102, "Archivo &log:"},
    {1103, "Ú&ltima conexión:"},
    {1104, "Tiempo &acumulado:"},
    {1105, "Número de lla&madas:"},
    {1106, "&Gasto:"},
    {1107, "&Número de teléfono:"},
    {1108, "&Propiedades Acceso telefónico a redes..."},
    {1109, "&Inicio Período:"},
    {1110, "&Duración:"},
    {1111, "&Período:"},
    {1301, "Programa"},
    {1303, "Ubicación:"},
    {1304, "Parámetros del programa:"},
    {1305, "Iniciar como:"},
    {1306, "Cerrar al Desconectar:"},
    {1310, "Normal"},
    {1311, "Minimizado"},
    {1312, "Maximizado"},
    {1440, "Normal"},
    {1441, "Minimizado"},
    {1442, "Mini-Icono"},
    {1443, "No Cambiar"},
    {1450, "¿Realmente desea eliminar el Programa |1 de la Lista?"},
    {1501, "Hay otro programa utilizando el dispositivo de telefonía seleccionado.\nIntente de nuevo la operación una vez que el otro programa haya finalizado."},
    {1601, "Se han efectuado modificaciones.\n\n¿Desea guardar los cambios?"},
    {5000, "El programa |1 ya se encuentra Abierto y ejecutándose."},
    {5002, "No se ha encontrado el conjunto de opciones de Inicio.\nPor favor, ejecute de nuevo el programa de instalación."},
    {5004, "El Archivo\n|1\nno existe"},
    {5005, "El Editor\n|1\nno existe"},
    {5006, "La fecha no es correcta"},
    {5007, "El número no es correcto"},
    {5008, "El tiempo no es correcto"},
    {5011, "Se ha producido el error |1\n(|2)."},
    {5012, "No puede controlar automáticamente el Acceso telefónico a Redes\npara la conexión |1\nporque no se ha configurado para Telvora.\n\n¿Desea iniciar el asistente de Conexiones?"},
    {5013, "No Disponible"},
    {5014, "No se encuentra fichero de Ayuda\n|1\nLa Ayuda no estará disponible."},
    {5015, "La Tarifa |1 de la conexión |2 no existe.\nSe usará la tarifa |3"},
    {5016, "No existe ninguna tarifa.\nSe va a crear una tarifa de ejemplo."},
    {5017, "No está instalado Acceso telefónico a redes.\n(Instale el paquete ppp: sudo apt install ppp\ny añada su usuario al grupo dip: sudo adduser $USER dip;\nel grupo cuenta desde el próximo inicio de sesión)\n\nTelvora no podrá crea este tipo de conexiones"},
    {5018, "El nombre |1 de la tarifa no es válido.\nNo puede comenzar con un número."},
    {5019, "Ya existe una Tarifa con el nombre |1."},
    {5040, "Periodo Actual"},
    {5041, "Hoy"},
    {5042, "Acceso Telefónico a Redes"},
    {5043, "BBS"},
    {5044, "Voz"},
    {5045, "Fax"},
    {5100, "Año"},
    {5101, "Trimestre"},
    {5102, "Mes"},
    {5103, "Semana"},
    {5104, "Día"},
    {10000, "Abriendo el puerto de comunicaciones..."},
    {10001, "El puerto de comunicaciones ha sido abierto correctamente"},
    {10002, "Tratando de conectarse al dispositivo: |1, Tipo: |2 ..."},
    {10003, "Conectado al dispositivo: |1, Tipo: |2"},
    {10004, "Todos los dispositivos de comunicaciones están conectados y preparados"},
    {10005, "Verificando el nombre de usuario y la contraseña..."},
    {10006, "Athentication Notification"},
    {10007, "Volviendo a verificar el nombre de usuario y la contraseña..."},
    {10008, "Authentication Callback"},
    {10009, "Cambio de contraseña"},
    {10010, "Verificando el proyecto..."},
    {10011, "Verificando la velocidad del enlace..."},
    {10012, "Verificando respuesta"},
    {10013, "Volviendo a verificar el nombre de usuario y la contraseña..."},
    {10014, "Verificado el nombre de usuario y la contraseña"},
    {10015, "Preparando Callback"},
    {10016, "Waiting For Modem Rest..."},
    {10017, "Waiting For Callback..."},
    {10018, "Red completamente configurada"},
    {10019, "Tratando de abrir el puerto de comunicaciones"},
    {10020, "Callback completado"},
    {10021, "Logging On To Network"},
    {14096, "Interactive"},
    {14097, "Retry Authentication"},
    {14098, "CallBack Set By Caller"},
    {14099, "La contraseña ha caducado"},
    {18192, "Conectado"},
    {18193, "Desconectado"},
    {19999, "Estado desconocido"},
};
// clang-format on

constexpr bool tablaOrdenada()
{
    // Starts at 1 because each entry is compared with the one before it.
    for (std::size_t i = 1; i < std::size(tabla); ++i) {
        // Equality fails too, so a number can appear only once. A second 5011 next to the first
        // would stop the build, as would 605 placed after 610.
        if (tabla[i - 1].numero >= tabla[i].numero)
            return false;
    }
    return true;
}
static_assert(tablaOrdenada(), "the text table must stay sorted by number for the lookup");

// Gives a pointer into the table, valid for the whole run, or nullptr when the number has no
// entry.
const Texto *busca(int numero)
{
    const auto fin = std::end(tabla);
    // Finds the first entry whose number is not below the one wanted. For 605 that is 610; for
    // 20000 there is none and the result is the end.
    const auto it = std::lower_bound(
        std::begin(tabla), fin, numero, [](const Texto &t, int n) { return t.numero < n; });
    // The end must be ruled out before the entry is read, since nothing lies behind it. The
    // comparison then rejects a neighbour, such as 610 found for 605.
    return (it != fin && it->numero == numero) ? it : nullptr;
}

// Shortest text that reads back as the same value, in plain decimals (never an
// exponent), with the default locale's decimal separator and no grouping.
template <typename Real> QString decimalSimple(Real valor)
{
    // Room for the longest plain decimals of a double: the largest has 309 digits, and the tiniest
    // need over 320 characters, mostly zeros after the point.
    char buffer[400];
    // Without a precision argument to_chars picks the fewest digits that identify the value in its
    // own type. That is why this is a template: 0.1f gives "0.1" as a float, but
    // 0.10000000149011612 once widened to double.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
    // Taken only when the text does not fit the buffer. Seventeen significant digits are enough to
    // tell any two doubles apart.
    if (r.ec != std::errc())
        return QString::number(static_cast<double>(valor), 'g', 17);
    // to_chars writes no terminating zero, so the length has to come from the end pointer it
    // returns.
    QString texto = QString::fromLatin1(buffer, r.ptr - buffer);
    const QLocale locale;
    // to_chars ignores locales and writes a point and a plain minus. The fixed form holds at most
    // one of each, so these replacements touch nothing else: -1.25 becomes -1,25 under Spanish.
    texto.replace(QLatin1Char('.'), locale.decimalPoint());
    texto.replace(QLatin1Char('-'), locale.negativeSign());
    return texto;
}

// The general text of a substituted value.
QString textoDeValor(const QVariant &valor)
{
    // A default-constructed QLocale takes the default in force at this moment, so a later
    // setDefault affects later calls without any reset here.
    const QLocale locale;
    // Chooses by the type actually stored, not by what the variant could convert to. This keeps
    // float apart from double and numbers apart from text that looks like one.
    switch (valor.typeId()) {
    case QMetaType::Double:
        return decimalSimple(valor.toDouble());
    case QMetaType::Float:
        return decimalSimple(valor.toFloat());
    // The signed types share one path through the widest of them. QString::number adds no
    // grouping, so only the minus needs the locale's form. A signed char prints as a number, not
    // as a character.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(valor.toLongLong()).replace(QLatin1Char('-'), locale.negativeSign());
    // Kept apart from the signed types because a value above the signed 64-bit maximum, such as
    // 18446744073709551615, would otherwise turn negative. There is no sign to adapt.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(valor.toULongLong());
    case QMetaType::QDate:
        return locale.toString(valor.toDate(), QLocale::ShortFormat);
    // A time alone uses the locale's long form, while dates and date-times use the short one.
    case QMetaType::QTime:
        return locale.toString(valor.toTime(), QLocale::LongFormat);
    case QMetaType::QDateTime:
        return locale.toString(valor.toDateTime(), QLocale::ShortFormat);
    default:
        // A QString passes through unchanged. A type that QVariant cannot convert to a string
        // gives an empty text, and the placeholder then disappears.
        return valor.toString();
    }
}

} // namespace

bool ExisteTexto(int numero)
{
    // Asks about the number, not the content: an entry with an empty text would still count as
    // present.
    return busca(numero) != nullptr;
}

QString TextoRecurso(int numero, const QVariantList &sustituciones)
{
    const Texto *entrada = busca(numero);
    // An unknown number ends here, before any value is converted.
    if (!entrada)
        return {};
    // Decoding comes first so that the positions below count QString characters; in the raw UTF-8
    // an accented letter takes more than one byte.
    const QString texto = QString::fromUtf8(entrada->texto);
    // One element alone cannot form a pair, so a lone placeholder is ignored and the text returned
    // as stored.
    if (sustituciones.size() < 2)
        return texto;

    struct Par {
        QString marca;
        QString valor;
    };
    // Values are converted once, up front, however often their placeholder occurs in the text.
    QList<Par> pares;
    // The bound i + 1 leaves out a last placeholder without a value: with three elements i = 0 is
    // taken, and i = 2 stops because 3 < 3 is false.
    for (qsizetype i = 0; i + 1 < sustituciones.size(); i += 2) {
        QString marca = sustituciones.at(i).toString();
        // An empty mark must not get in. It would match at every position and move forward by
        // nothing, so the loop below would never end.
        if (!marca.isEmpty())
            pares.append({ marca, textoDeValor(sustituciones.at(i + 1)) });
    }

    // One pass over the stored text: an inserted value is never scanned again,
    // so a value such as a user name holding "|2" reaches the screen as typed.
    QString resultado;
    // Only a starting size; the result grows when the values are longer than their placeholders.
    resultado.reserve(texto.size());
    qsizetype i = 0;
    // Each turn moves i forward by a whole placeholder or by one character, which is what ends the
    // loop. With "|1" as 7, "error |1" copies six characters, appends 7 and finishes.
    while (i < texto.size()) {
        bool sustituido = false;
        // Pairs are tried in the caller's order and the first match wins. A placeholder given
        // twice uses its first value, and "|1" listed before "|10" would take the start of "|10".
        for (const Par &par : std::as_const(pares)) {
            // The view looks at the rest of the text in place, where QString::mid would copy it at
            // every position.
            if (QStringView(texto).mid(i).startsWith(par.marca)) {
                resultado += par.valor;
                // Skips the placeholder in the stored text. The value went to the result, which is
                // never read back.
                i += par.marca.size();
                sustituido = true;
                // The next position starts again with the first pair, so the order of preference
                // holds everywhere.
                break;
            }
        }
        // Also copies the "|" of a placeholder that has no pair, which is how it stays visible.
        if (!sustituido)
            resultado += texto.at(i++);
    }
    return resultado;
}

QString TextoTipoConexion(int tipoConexion)
{
    // The limits below are table numbers, not kinds: kind 2 gives 5040 and kind 7 gives 5045. A
    // new kind needs its entry in the table and a wider limit.
    const int numero = tipoConexion + DesplazamientoTipoConexion;
    // Only the kinds 2 to 7 have a name in the table; 1 is the list's
    // "Nueva Conexión" item, named where it is shown.
    if (numero < 5040 || numero > 5045)
        return {};
    return TextoRecurso(numero);
}

QString TextoUnidadPeriodo(int unidad)
{
    // Tests the unit before the offset is added, because a stray value could land on an unrelated
    // text: -100 would give 5000, a message about a program already running. Units 0 to 4 reach
    // 5100 to 5104.
    if (unidad < 0 || unidad > 4)
        return {};
    return TextoRecurso(unidad + DesplazamientoUnidadPeriodo);
}
