// Licence documents written the way word processors write RTF, for the tests of the RTF reader and of the
// rich-text control: their headers (font, colour and style tables, document information, generator), the
// run groups every stretch of text sits in, "\pard\plain" paragraphs, and letters outside ASCII as "\'XX"
// bytes of a code page or as "\uN" with a fallback.
#pragma once

// WordPad: a flat document, German, the default page 1252, the euro sign as \u with "?".
inline constexpr const char* kWordPadGerman = R"rtf({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1031{\fonttbl{\f0\fnil\fcharset0 Calibri;}}
{\colortbl ;\red0\green0\blue255;}
{\*\generator Riched20 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\qc\b\f0\fs28\lang7 Lizenzvereinbarung\b0\fs22\par
\pard\sa200\sl276\slmult1\qj Bitte lesen Sie die Lizenzvereinbarung f\'fcr die Software sorgf\'e4ltig. \'c4nderungen vorbehalten.\par
Preis: 49 \u8364? inkl. MwSt.\par
\i Stand: M\'e4rz 2026\i0\par
}
)rtf";

// Word: French, every run in a group of its own, the character formatting of a paragraph repeated after
// "\pard\plain", tables and settings Word writes before the text, the euro sign as byte 0x80.
inline constexpr const char* kWordFrench = R"rtf({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31506\stshfloch31506\stshfhich31506\stshfbi31507\deflang1036\deflangfe1036\themelang1036\themelangfe0\themelangcs0{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f34\fbidi \froman\fcharset0\fprq2{\*\panose 02040503050406030204}Cambria Math;}
{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}{\flomajor\f31500\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;}{\*\defchp \f31506\fs22\lang1036\langfe1033\langfenp1033 }{\*\defpap \ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 }\noqfpromote {\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1036\langfe1033\cgrid\langnp1036\langfenp1033 \snext0 \sqformat \spriority0 Normal;}{\*\cs10 \additive \ssemihidden \sunhideused \spriority1 Default Paragraph Font;}{\s1\qc \li0\ri0\sb240\keepn\widctlpar\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af31503\afs32 \ltrch\fcs0 \b\fs32 \sbasedon0 \snext0 heading 1;}}
{\*\rsidtbl \rsid1\rsid2}{\mmathPr\mmathFont34\mbrkBin0\mbrkBinSub0\msmallFrac0\mdispDef1\mlMargin0\mrMargin0\mdefJc1\mwrapIndent1440\mintLim0\mnaryLim1}{\info{\title Contrat de licence}{\author Marie Dupont}{\operator Marie Dupont}{\creatim\yr2026\mo3\dy2\hr10\min5}{\version2}{\edmins1}{\nofpages1}{\nofwords60}{\nofchars300}{\*\company Tarvo}{\nofcharsws360}{\vern111}}{\*\xmlnstbl {\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}
\paperw11906\paperh16838\margl1417\margr1417\margt1417\margb1417\gutter0\ltrsect 
\widowctrl\ftnbj\aenddoc\hyphhotz425\trackmoves0\trackformatting1\donotembedsysfont1\relyonvml0\donotembedlingdata0\grfdocevents0\validatexml1\showplaceholdtext0\ignoremixedcontent0\saveinvalidxml0\showxmlerrors1\noxlattoyen\expshrtn\noultrlspc\dntblnsbdb\nospaceforul\formshade\horzdoc\dgmargin\dghspace180\dgvspace180\dghorigin1417\dgvorigin1417\dghshow1\dgvshow1
\jexpand\viewkind1\viewscale100\pgbrdrhead\pgbrdrfoot\splytwnine\ftnlytwnine\htmautsp\nolnhtadjtbl\useltbaln\alntblind\lytcalctblwd\lyttblrtgr\lnbrkrule\nobrkwrptbl\snaptogridincell\allowfieldendsel\wrppunct\asianbrkrule\rsidroot1\newtblstyruls\nogrowautofit\usenormstyforlist\noindnmbrts\felnbrelev\nocxsptable\indrlsweleven\noafcnsttbl\afelev\utinl\hwelev\spltpgpar\notcvasp\notbrkcnstfrctbl\notvatxbx\krnprsnet\cachedcolbal \nouicompat \fet0{\*\wgrffmtfilter 2450}\nofeaturethrottle1\ilfomacatclnup0{\*\ftnsep \ltrpar \pard\plain \ltrpar\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1036\langfe1033\cgrid\langnp1036\langfenp1033 {\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1 \chftnsep 
\par }}\ltrpar \sectd \ltrsect\linex0\headery708\footery708\colsx708\endnhere\sectlinegrid360\sectdefaultcl\sftnbj {\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}
\pard\plain \ltrpar\s1\qc \li0\ri0\sb240\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0\pararsid1 \rtlch\fcs1 \ab\af31503\afs32\alang1025 \ltrch\fcs0 \b\fs32\lang1036\langfe1033\loch\af31502\hich\af31502\dbch\af31501\cgrid\langnp1036\langfenp1033 {\rtlch\fcs1 \af31503 \ltrch\fcs0 \insrsid1 \hich\af31502\dbch\af31501\loch\f31502 Contrat de licence}{\rtlch\fcs1 \af31503 \ltrch\fcs0 \insrsid1 
\par }\pard\plain \ltrpar\qj \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0\pararsid1 \rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1036\langfe1033\cgrid\langnp1036\langfenp1033 {\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1 \hich\af31506\dbch\af31505\loch\f31506 Veuillez lire attentivement ce contrat avant d\rquote installer le logiciel. L\rquote acc\'e8s au logiciel vaut acceptation des conditions ci-apr\'e8s.}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1 
\par }{\rtlch\fcs1 \ab\af31507 \ltrch\fcs0 \b\insrsid1 \hich\af31506\dbch\af31505\loch\f31506 Article 1 \endash  Pr\'e9cis}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1 \hich\af31506\dbch\af31505\loch\f31506  : l\rquote \'e9diteur conc\'e8de \'e0 l\rquote utilisateur une licence non exclusive. }{\rtlch\fcs1 \ai\af31507 \ltrch\fcs0 \i\insrsid1 \hich\af31506\dbch\af31505\loch\f31506 Prix\~: 49\~\'80 TTC.}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1 
\par }{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6c}
{\*\colorschememapping 3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d225554462d3822207374616e64616c6f6e653d22796573223f3e}
{\*\latentstyles\lsdstimax376\lsdlockeddef0\lsdsemihiddendef0\lsdunhideuseddef0\lsdqformatdef0\lsdprioritydef99{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;\lsdqformat1 \lsdpriority9 \lsdlocked0 heading 1;}}{\*\datastore 0105000002000000180000004d73786d6c322e534158584d4c5265616465722e362e30}}
)rtf";

// LibreOffice: Czech, its letters as \u with a byte of the Central European page after each, the font of
// the text given by \loch\f3 in run groups that break their lines after the control words.
inline constexpr const char* kLibreOfficeCzech = R"rtf({\rtf1\ansi\deff3\adeflang1025
{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f1\froman\fprq2\fcharset2 Symbol;}{\f2\fswiss\fprq2\fcharset0 Arial;}{\f3\froman\fprq2\fcharset238 Liberation Serif{\*\falt Times New Roman};}{\f4\fswiss\fprq2\fcharset238 Liberation Sans{\*\falt Arial};}{\f5\fnil\fprq2\fcharset0 Noto Sans CJK SC;}}
{\colortbl;\red0\green0\blue0;\red128\green128\blue128;}
{\stylesheet{\s0\snext0\dbch\af5\langfe2052\dbch\af6\afs24\alang1081\loch\f3\hich\af3\fs24\lang1029 Normal;}
{\*\cs15\snext15 Strong;}
{\s16\sbasedon0\snext17\ql\widctlpar\sb240\sa120\keepn\ltrpar\dbch\af5\dbch\af6\afs28\loch\f4\fs28 Heading;}
{\s17\sbasedon0\snext17\sl276\slmult1\ql\widctlpar\sb0\sa140\ltrpar Text Body;}
}{\*\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}{\info{\title Licen\u269\'e8n\u237\'ed smlouva}{\creatim\yr2026\mo3\dy2\hr9\min0}{\revtim\yr2026\mo3\dy2\hr9\min30}{\printim\yr0\mo0\dy0\hr0\min0}}{\*\userprops}\deftab709
\hyphauto1\viewscale100
{\*\pgdsctbl
{\pgdscuse195\pgwsxn11906\pghsxn16838\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\pgdscnxt0 Default Page Style;}}
\formshade\paperh16838\paperw11906\margl1134\margr1134\margt1134\margb1134\sectd\sbknone\sftnnar\saftnnrlc\sectunlocked1\pgwsxn11906\pghsxn16838\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\ftnbj\ftnstart1\ftnrstcont\ftnnar\aenddoc\aftnrstcont\aftnstart1\aftnnrlc
{\*\ftnsep\chftnsep}\pgndec\pard\plain \s16\ql\widctlpar\sb240\sa120\keepn\ltrpar\dbch\af5\langfe2052\dbch\af6\afs28\alang1081\loch\f4\hich\af4\fs28\lang1029\qc\sb240\sa120{\b\ab\rtlch \ltrch\loch
Licen\u269\'e8n\u237\'ed smlouva}
\par \pard\plain \s17\sl276\slmult1\ql\widctlpar\sb0\sa140\ltrpar\dbch\af5\langfe2052\dbch\af6\afs24\alang1081\loch\f3\hich\af3\fs24\lang1029\ql\qj\sl276\slmult1\sb0\sa140{\rtlch \ltrch\loch
P\u345\'f8ed instalac\u237\'ed si pros\u237\'edm pozorn\u283\'ec p\u345\'f8e\u269\'e8t\u283\'ecte tuto smlouvu. }{\ul\ulc0\rtlch \ltrch\loch
\u381\'8elu\u357\'9dou\u269\'e8k\u253\'fd k\u367\'f9\u328\'f2}{\rtlch \ltrch\loch
 \u250\'fap\u283\'ecl \u271\'ef\u225\'e1belsk\u233\'e9 \u243\'f3dy.}
\par }
)rtf";

// WordPad on a system whose page is 1252: Russian text as bytes of the Cyrillic page, named by the font's
// character set (\fcharset204), then a Latin font again.
inline constexpr const char* kWordPadRussian = R"rtf({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset204 Calibri;}}
{\*\generator Riched20 10.0.22621}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\b\f1\fs22\lang1049\'cb\'e8\'f6\'e5\'ed\'e7\'e8\'ee\'ed\'ed\'ee\'e5 \'f1\'ee\'e3\'eb\'e0\'f8\'e5\'ed\'e8\'e5\b0\par
\'cf\'ee\'e6\'e0\'eb\'f3\'e9\'f1\'f2\'e0, \'ef\'f0\'ee\'f7\'f2\'e8\'f2\'e5 \'fd\'f2\'ee \'f1\'ee\'e3\'eb\'e0\'f8\'e5\'ed\'e8\'e5.\f0\lang1033  (EULA)\par
}
)rtf";
