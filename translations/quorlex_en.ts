<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>KerfGen</name>
    <message>
        <source>The setting dialog cannot be shown without a desktop application.</source>
        <translation>The setting dialog cannot be shown without a desktop application.</translation>
    </message>
</context>
<context>
    <name>KerfGenX</name>
    <message>
        <source>梅塞尔</source>
        <translation>Messer</translation>
    </message>
    <message>
        <source>法利莱</source>
        <translation>法利莱</translation>
    </message>
    <message>
        <source>梅塞尔火焰</source>
        <translation>Messer flame</translation>
    </message>
    <message>
        <source>梅塞尔板条机</source>
        <translation>Messer strip cutter</translation>
    </message>
    <message>
        <source>The setting dialog cannot be shown without a desktop application.</source>
        <translation>The setting dialog cannot be shown without a desktop application.</translation>
    </message>
    <message>
        <source>Failed to open file!</source>
        <translation>Failed to open file!</translation>
    </message>
    <message>
        <source>Something Wrong, Please Contact Program Vender!</source>
        <translation>Something Wrong, Please Contact Program Vender!</translation>
    </message>
</context>
<context>
    <name>QL_DlgAreaSetting</name>
    <message>
        <source>零件面积设置</source>
        <translation>Part area setting</translation>
    </message>
    <message>
        <source>小轮廓面积:</source>
        <translation>Small area:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;M&lt;span style=&quot; vertical-align:super;&quot;&gt;2&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;M&lt;span style=&quot; vertical-align:super;&quot;&gt;2&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>中轮廓面积:</source>
        <translation>Medium area:</translation>
    </message>
    <message>
        <source>大轮廓面积:</source>
        <translation>Large area:</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>The input is invalid.</source>
        <translation>The input is invalid.</translation>
    </message>
</context>
<context>
    <name>QL_DlgMessarSetting</name>
    <message>
        <source>梅塞尔板条机参数设置</source>
        <translation>Messer strip cutter settings</translation>
    </message>
    <message>
        <source>割嘴回零距离设置</source>
        <translation>Nozzle home distances</translation>
    </message>
    <message>
        <source>4#-5#   割嘴</source>
        <translation>4#-5#</translation>
    </message>
    <message>
        <source>5#-6#   割嘴</source>
        <translation>5#-6#</translation>
    </message>
    <message>
        <source>6#-7#   割嘴</source>
        <translation>6#-7#</translation>
    </message>
    <message>
        <source>7#-8#   割嘴</source>
        <translation>7#-8#</translation>
    </message>
    <message>
        <source>8#-9#   割嘴</source>
        <translation>8#-9#</translation>
    </message>
    <message>
        <source>9#-10#  割嘴</source>
        <translation>9#-10#</translation>
    </message>
    <message>
        <source>10#-11# 割嘴</source>
        <translation>10#-11#</translation>
    </message>
    <message>
        <source>11#-12# 割嘴</source>
        <translation>11#-12#</translation>
    </message>
    <message>
        <source>12#-13# 割嘴</source>
        <translation>12#-13#</translation>
    </message>
    <message>
        <source>13#-14# 割嘴</source>
        <translation>13#-14#</translation>
    </message>
</context>
<context>
    <name>QL_DlgXCSS</name>
    <message>
        <source>小池酸素-参数设置</source>
        <translation>Koike Sanso - parameters</translation>
    </message>
    <message>
        <source>材质:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <source>软钢(B0)</source>
        <translation>Mild steel (B0)</translation>
    </message>
    <message>
        <source>加工方法:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>脉冲切割(C0)</source>
        <translation>Pulse cutting (C0)</translation>
    </message>
    <message>
        <source>因数:</source>
        <translation>Nozzle:</translation>
    </message>
    <message>
        <source>直径1.9mm割嘴(D1)</source>
        <translation>1.9 mm nozzle (D1)</translation>
    </message>
    <message>
        <source>切割工具:</source>
        <translation>Laser:</translation>
    </message>
    <message>
        <source>2KW 激光 (E22)</source>
        <translation>2 kW laser (E22)</translation>
    </message>
    <message>
        <source>4KW 激光 (E24)</source>
        <translation>4 kW laser (E24)</translation>
    </message>
    <message>
        <source>6KW 激光 (E26)</source>
        <translation>6 kW laser (E26)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>1. 国际标准EIA代码</source>
        <translation>1. International standard EIA code</translation>
    </message>
    <message>
        <source>2. 国际标准ESSI代码</source>
        <translation>2. International standard ESSI code</translation>
    </message>
    <message>
        <source>3. ESA</source>
        <translation>3. ESA</translation>
    </message>
    <message>
        <source>4. FAGOR 8025(阳通)</source>
        <translation>4. FAGOR 8025 (阳通)</translation>
    </message>
    <message>
        <source>5. FAGOR-2530</source>
        <translation>5. FAGOR-2530</translation>
    </message>
    <message>
        <source>6. FAGOR-2530等离子</source>
        <translation>6. FAGOR-2530 plasma</translation>
    </message>
    <message>
        <source>7. FANUC 10M-A</source>
        <translation>7. FANUC 10M-A</translation>
    </message>
    <message>
        <source>8. FANUC 10M-A等离子</source>
        <translation>8. FANUC 10M-A plasma</translation>
    </message>
    <message>
        <source>9. Foundertop Plasma</source>
        <translation>9. Foundertop Plasma</translation>
    </message>
    <message>
        <source>10. 1JT300等离子</source>
        <translation>10. 1JT300 plasma</translation>
    </message>
    <message>
        <source>11. JT300火焰</source>
        <translation>11. JT300 flame</translation>
    </message>
    <message>
        <source>12. Lynx EIA</source>
        <translation>12. Lynx EIA</translation>
    </message>
    <message>
        <source>13. PA8000</source>
        <translation>13. PA8000</translation>
    </message>
    <message>
        <source>14. SIA(激光切割机 数控焊接机)</source>
        <translation>14. SIA (laser cutting machine, CNC welding machine)</translation>
    </message>
    <message>
        <source>15. START SH2000/SH3000</source>
        <translation>15. START SH2000/SH3000</translation>
    </message>
    <message>
        <source>16. START SH2000/SH3000等离子</source>
        <translation>16. START SH2000/SH3000 plasma</translation>
    </message>
    <message>
        <source>17. STMI-A2</source>
        <translation>17. STMI-A2</translation>
    </message>
    <message>
        <source>18. STMI-A4</source>
        <translation>18. STMI-A4</translation>
    </message>
    <message>
        <source>19. SUN2000</source>
        <translation>19. SUN2000</translation>
    </message>
    <message>
        <source>20. THERMACUT 2000ESSI</source>
        <translation>20. THERMACUT 2000ESSI</translation>
    </message>
    <message>
        <source>21. THERMACUT 2000ISO</source>
        <translation>21. THERMACUT 2000ISO</translation>
    </message>
    <message>
        <source>22. 北京START</source>
        <translation>22. Beijing START</translation>
    </message>
    <message>
        <source>23. 北京START-2</source>
        <translation>23. Beijing START-2</translation>
    </message>
    <message>
        <source>24. 北京START-3</source>
        <translation>24. Beijing START-3</translation>
    </message>
    <message>
        <source>25. 常州华强EDGE</source>
        <translation>25. Changzhou 华强 EDGE</translation>
    </message>
    <message>
        <source>26. 大连小蜜蜂2000</source>
        <translation>26. Dalian 小蜜蜂 2000</translation>
    </message>
    <message>
        <source>27. 大连小蜜蜂PMC</source>
        <translation>27. Dalian 小蜜蜂 PMC</translation>
    </message>
    <message>
        <source>28. 德国ESSI</source>
        <translation>28. German ESSI</translation>
    </message>
    <message>
        <source>29. 德国ESSI等离子</source>
        <translation>29. German ESSI plasma</translation>
    </message>
    <message>
        <source>30. 东方-2</source>
        <translation>30. 东方-2</translation>
    </message>
    <message>
        <source>31. 东方GK6000</source>
        <translation>31. 东方 GK6000</translation>
    </message>
    <message>
        <source>32. 梅萨</source>
        <translation>32. 梅萨</translation>
    </message>
    <message>
        <source>33. 梅萨MG12</source>
        <translation>33. 梅萨 MG12</translation>
    </message>
    <message>
        <source>34. 美国BURNY10LCD</source>
        <translation>34. BURNY10LCD (USA)</translation>
    </message>
    <message>
        <source>35. 美国L-TEC</source>
        <translation>35. L-TEC (USA)</translation>
    </message>
    <message>
        <source>36. 美国海宝</source>
        <translation>36. 海宝 (USA)</translation>
    </message>
    <message>
        <source>37. 上海康普</source>
        <translation>37. Shanghai 康普</translation>
    </message>
    <message>
        <source>38. 上海船舶-ISO</source>
        <translation>38. Shanghai shipbuilding ISO</translation>
    </message>
    <message>
        <source>39. 上海华威</source>
        <translation>39. Shanghai 华威</translation>
    </message>
    <message>
        <source>40. 上海华威CH-2000</source>
        <translation>40. Shanghai 华威 CH-2000</translation>
    </message>
    <message>
        <source>41. 上海康普KP-CNC</source>
        <translation>41. Shanghai 康普 KP-CNC</translation>
    </message>
    <message>
        <source>42. 深圳4A</source>
        <translation>42. Shenzhen 4A</translation>
    </message>
    <message>
        <source>43. 台湾富采</source>
        <translation>43. Taiwan 富采</translation>
    </message>
    <message>
        <source>44. 田中(KT650B)</source>
        <translation>44. 田中 (KT650B)</translation>
    </message>
    <message>
        <source>45. 武汉CSF-5C</source>
        <translation>45. Wuhan CSF-5C</translation>
    </message>
    <message>
        <source>46. 西班牙FAGOR</source>
        <translation>46. FAGOR (Spain)</translation>
    </message>
    <message>
        <source>47. 西班牙FAGOR(无锡华联)</source>
        <translation>47. FAGOR (Spain; Wuxi 华联)</translation>
    </message>
    <message>
        <source>48. 西班牙FAGOR(无锡华联等离子)</source>
        <translation>48. FAGOR (Spain; Wuxi 华联 plasma)</translation>
    </message>
    <message>
        <source>49. 西班牙FAGOR-2</source>
        <translation>49. FAGOR-2 (Spain)</translation>
    </message>
    <message>
        <source>50. 西班牙FAGOR-8035</source>
        <translation>50. FAGOR-8035 (Spain)</translation>
    </message>
    <message>
        <source>51. 小裁缝</source>
        <translation>51. 小裁缝</translation>
    </message>
    <message>
        <source>52. 小池</source>
        <translation>52. 小池 (Koike)</translation>
    </message>
    <message>
        <source>53. 专用--EIA</source>
        <translation>53. Custom--EIA</translation>
    </message>
    <message>
        <source>54. 专用--EIA(上海船研所)</source>
        <translation>54. Custom--EIA (Shanghai ship research institute)</translation>
    </message>
    <message>
        <source>55. BODA-3500-I-Q/D</source>
        <translation>55. BODA-3500-I-Q/D</translation>
    </message>
    <message>
        <source>56. 专用--ESSI</source>
        <translation>56. Custom--ESSI</translation>
    </message>
    <message>
        <source>57. &lt;未定义???&gt;</source>
        <translation>57. &lt;undefined???&gt;</translation>
    </message>
    <message>
        <source>58. 精细等离子</source>
        <translation>58. Fine plasma</translation>
    </message>
    <message>
        <source>59. 江南重工</source>
        <translation>59. 江南重工</translation>
    </message>
    <message>
        <source>60. ZPMC常州LSP火焰</source>
        <translation>60. ZPMC Changzhou LSP flame</translation>
    </message>
    <message>
        <source>61. PIM</source>
        <translation>61. PIM</translation>
    </message>
    <message>
        <source>62. JL</source>
        <translation>62. JL</translation>
    </message>
    <message>
        <source>63. 小池8030等离子</source>
        <translation>63. 小池 (Koike) 8030 plasma</translation>
    </message>
    <message>
        <source>64. 奥托福水刀</source>
        <translation>64. 奥托福 water jet</translation>
    </message>
    <message>
        <source>65. 百超BTL3000</source>
        <translation>65. 百超 BTL3000</translation>
    </message>
    <message>
        <source>66. 三菱SL系列</source>
        <translation>66. 三菱 SL series</translation>
    </message>
    <message>
        <source>67. 美达王</source>
        <translation>67. 美达王</translation>
    </message>
    <message>
        <source>68. 华利莱</source>
        <translation>68. 华利莱</translation>
    </message>
    <message>
        <source>69. FF800-120A</source>
        <translation>69. FF800-120A</translation>
    </message>
    <message>
        <source>70. HANS_G8020</source>
        <translation>70. HANS_G8020</translation>
    </message>
    <message>
        <source>71. 小池激光</source>
        <translation>71. 小池 (Koike) laser</translation>
    </message>
    <message>
        <source>72. MODEL VICCAM_VL1530</source>
        <translation>72. MODEL VICCAM_VL1530</translation>
    </message>
    <message>
        <source>73. FAGOR_8055</source>
        <translation>73. FAGOR_8055</translation>
    </message>
    <message>
        <source>74. 小池LS-2540Z</source>
        <translation>74. 小池 (Koike) LS-2540Z</translation>
    </message>
    <message>
        <source>75. BURNY-SPIRIT2-400</source>
        <translation>75. BURNY-SPIRIT2-400</translation>
    </message>
    <message>
        <source>76. PA8KNDL</source>
        <translation>76. PA8KNDL</translation>
    </message>
    <message>
        <source>File Error</source>
        <translation>File Error</translation>
    </message>
    <message>
        <source>Please Open File With Name as *.gen</source>
        <translation>Please Open File With Name as *.gen</translation>
    </message>
    <message>
        <source>The machine you choose has no dusting function. If you want to increase it, please contact the developer.</source>
        <translation>The machine you choose has no dusting function. If you want to increase it, please contact the developer.</translation>
    </message>
    <message>
        <source>Failed to open file!</source>
        <translation>Failed to open file!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>updateClass</name>
    <message>
        <source>update</source>
        <translation>update</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Filename:</source>
        <translation>Filename:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Filesize:</source>
        <translation>Filesize:</translation>
    </message>
    <message>
        <source>0 KB</source>
        <translation>0 KB</translation>
    </message>
    <message>
        <source>Downloaded:</source>
        <translation>Downloaded:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>0 KB/S</source>
        <translation>0 KB/S</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>0 S</source>
        <translation>0 S</translation>
    </message>
</context>
<context>
    <name>updateWindow</name>
    <message>
        <source>LoginFailed</source>
        <translation>LoginFailed</translation>
    </message>
    <message>
        <source>path outside the installation</source>
        <translation>path outside the installation</translation>
    </message>
    <message>
        <source>no temporary file name</source>
        <translation>no temporary file name</translation>
    </message>
    <message>
        <source>Error: cover file [%1] failed!</source>
        <translation>Error: cover file [%1] failed!</translation>
    </message>
    <message>
        <source>Downloading (%1/%2)...</source>
        <translation>Downloading (%1/%2)...</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#ff0000;&apos;&gt;Download Failed!&lt;/span&gt;</source>
        <translation>&lt;span style=&apos;color:#ff0000;&apos;&gt;Download Failed!&lt;/span&gt;</translation>
    </message>
    <message>
        <source>%1: download file [%2] failed!</source>
        <translation>%1: download file [%2] failed!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>open %1 failed!</source>
        <translation>open %1 failed!</translation>
    </message>
    <message>
        <source>open %1 as xml failed!</source>
        <translation>open %1 as xml failed!</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Error Key!</source>
        <translation>Error Key!</translation>
    </message>
    <message>
        <source>Error: write file [%1] failed!</source>
        <translation>Error: write file [%1] failed!</translation>
    </message>
</context>
<context>
    <name>updater::DownloadNetworkManager</name>
    <message>
        <source>less than %1 bytes in %2 s</source>
        <translation>less than %1 bytes in %2 s</translation>
    </message>
    <message>
        <source>cannot write the temporary file</source>
        <translation>cannot write the temporary file</translation>
    </message>
    <message>
        <source>server replied: %1 %2</source>
        <translation>server replied: %1 %2</translation>
    </message>
</context>
</TS>
