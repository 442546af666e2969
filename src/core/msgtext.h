// The texts of the message boxes: each is read from the profile's "Message"
// section by its key, the built-in text standing in when the key is absent.
// Kept in one table so that a product's texts can be checked as a whole.
#pragma once

struct MsgText {
    const char *Key;
    const char *Default;
    // When set, this key's text is the default instead of `Default`.
    const char *Fallback = nullptr;
};

namespace Msg {

inline constexpr const char *kWEPKey = "You have entered an incorrect WEP key. Please try again.";

inline constexpr MsgText MSG_Exit{"MSG_Exit", "Do you want to exit the Setup Wizard?"};
inline constexpr MsgText ER_Ethr_Interface{"ER_Ethr_Interface",
                                           "Unable to initialize adapter interface."};
inline constexpr MsgText ER_LOGIN{"ER_LOGIN", "Unable to login the deivce."};
inline constexpr MsgText ER_CONNECT{"ER_CONNECT", "Unable to connect to the device."};
inline constexpr MsgText ErIPAddr{"ErIPAddr", "The IP Address entered is invalid."};
inline constexpr MsgText ErSubnetMask{"ErSubnetMask", "The Subnet Mask entered is invalid."};
inline constexpr MsgText ErIPSameAsLocahost{"ErIPSameAsLocahost",
                                            "The IP Address is the same as local host IP."};
inline constexpr MsgText ErDefaultGateway{"ErDefaultGateway",
                                          "The Default Gateway entered is invalid."};
inline constexpr MsgText ER_Empty_SSID{"ER_Empty_SSID", "No SSID"};
inline constexpr MsgText ER_WEPKey{"ER_WEPKey", kWEPKey};
inline constexpr MsgText ER_WEP64{"ER_WEP64", kWEPKey, "ER_WEPKey"};
inline constexpr MsgText ER_WEP64Hex{"ER_WEP64Hex", kWEPKey, "ER_WEPKey"};
inline constexpr MsgText ER_WEP128{"ER_WEP128", kWEPKey, "ER_WEPKey"};
inline constexpr MsgText ER_WEP128Hex{"ER_WEP128Hex", kWEPKey, "ER_WEPKey"};
inline constexpr MsgText ER_PSKKey{"ER_PSKKey",
                                   "Passphrase should be between 8 to 63 charachers in ASCII "
                                   "format."};
inline constexpr MsgText ER_PSKKeyHex{"ER_PSKKeyHex", "Passphrase should be 64 hex digits."};
inline constexpr MsgText ER_PIN_Code{"ER_PIN_Code", "Invaild PIN Code"};
inline constexpr MsgText ER_SSID{"ER_SSID", "Invaild SSID"};
inline constexpr MsgText ER_FILE_UG{"ER_FILE_UG", "Unable to open the user guide."};
inline constexpr MsgText MSG_InstAcrobat{
    "MSG_InstAcrobat", "Acrobat Reader is not installed. Would you like to install it now?"};
inline constexpr MsgText ER_FILE_Acrobat{"ER_FILE_Acrobat",
                                         "Unable to find Acrobat Reader setup file."};

// Every message the programs can show.
inline constexpr MsgText All[] = {
    MSG_Exit,           ER_Ethr_Interface, ER_LOGIN,       ER_CONNECT,   ErIPAddr,    ErSubnetMask,
    ErIPSameAsLocahost, ErDefaultGateway,  ER_Empty_SSID,  ER_WEPKey,    ER_WEP64,    ER_WEP64Hex,
    ER_WEP128,          ER_WEP128Hex,      ER_PSKKey,      ER_PSKKeyHex, ER_PIN_Code, ER_SSID,
    ER_FILE_UG,         MSG_InstAcrobat,   ER_FILE_Acrobat};

} // namespace Msg
