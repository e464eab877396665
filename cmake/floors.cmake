# The floors and subsystems, and which may use which: the libraries link by this table,
# and a test checks every include line of src/ against it. A folder may include itself
# and what it lists; a subsystem lists only the subsystems whose procedures it calls.
set(kelv_uses_runtime "")
set(kelv_uses_video runtime)
set(kelv_uses_ui runtime)
set(kelv_uses_context runtime video ui)
set(kelv_floor_below_subsystems runtime video ui context)
set(kelv_uses_errors ${kelv_floor_below_subsystems})
set(kelv_uses_data ${kelv_floor_below_subsystems} codes)
set(kelv_uses_records ${kelv_floor_below_subsystems} data query codes print help)
set(kelv_uses_query ${kelv_floor_below_subsystems} data records print help)
set(kelv_uses_codes ${kelv_floor_below_subsystems} data records help)
set(kelv_uses_print ${kelv_floor_below_subsystems} data query errors)
set(kelv_uses_help ${kelv_floor_below_subsystems} codes)
set(kelv_subsystems errors data records query codes print help)
set(kelv_uses_app ${kelv_floor_below_subsystems} ${kelv_subsystems})
# kelvtool works on tables without a screen: the run time and the data files' table
# operations only.
set(kelv_uses_kelvtool runtime data)
set(kelv_folders runtime video ui context ${kelv_subsystems} app kelvtool)

# The table as lines "folder: used used ...", for the include check.
function(kelv_write_floor_table file)
  set(text "")
  foreach(folder IN LISTS kelv_folders)
    string(JOIN " " used ${kelv_uses_${folder}})
    string(APPEND text "${folder}: ${used}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
